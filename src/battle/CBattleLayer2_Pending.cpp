// Placeholder bodies of the battle layer's state machine, enemy AI, menu and touch operations, so that
// the layer links while those land in their own files. They keep only what the set-up itself needs (a
// delayed state is stored; a state is remembered); no turn logic lives here. Deleted with their arrival.
#include "battle/CBattleLayer2.h"

#include "battle/CBattleCockpit0.h"

// Remembers the number and marks it as fresh, with no entry work, so a caller sees nothing change
// but these two fields.
void CBattleLayer2::State(int state) {
    nState = state;
    mFresh = 1;
}

// A delay of 0 enters the state at once. Any other delay stores it with its frame count and
// returns; there is one pending entry, so a second delayed request replaces the first.
void CBattleLayer2::StateA(int state, unsigned delay) {
    if (delay != 0) {
        mPendingState = state;
        mPendingFrames = static_cast<int32_t>(delay);
        return;
    }
    State(state);
}

// State(0) parks the layer, and the fields then keep the state to go to afterwards and whether it
// goes through StateA.
void CBattleLayer2::StartCut(int state, bool viaStateA) {
    State(0);
    mCutState = state;
    mCutViaStateA = viaStateA;
    mCutRunning = true;
}
void CBattleLayer2::callbackFinishCut() {}
void CBattleLayer2::callbackFinishBattleWin() {}
void CBattleLayer2::callbackContinueProc() {}
void CBattleLayer2::_TutorialView() {}
void CBattleLayer2::NextBullet(int) {}
void CBattleLayer2::UpdateAI_NotStart() {}
void CBattleLayer2::UpdateState(float) {}

void CBattleLayer2::MenuOvserver(eng::Ref*) {}
void CBattleLayer2::callbackRetire() {}
void CBattleLayer2::callbackContinue() {}
void CBattleLayer2::ToStateSkillBefore(int) {}
void CBattleLayer2::callbackSkill(eng::Ref*) {}
void CBattleLayer2::callbackCloseSkillWindow(eng::Ref*) {}
// Drops the pointer and destroys nothing.
void CBattleLayer2::CloseSkillWindow() {
    mSkillWindow = nullptr;
}

bool CBattleLayer2::TouchProc(int, const char*, const eng::Point&) {
    return false;
}
CBattleBulletLine::tUpdateResult CBattleLayer2::UpdateAim(const tBattleGunPull&, float*, float) {
    return {};
}
bool CBattleLayer2::xtTouchesBegan(const eng::Point&) {
    return false;
}
void CBattleLayer2::xtTouchesMoved(const eng::Point&) {}
void CBattleLayer2::xtTouchesEnded(const eng::Point&) {}

// A node whose init fails is released here and null is returned. One that succeeds goes to the
// autorelease pool, so a caller that wants to keep it has to retain it.
CBattleLayer2::CBattleAIx* CBattleLayer2::CBattleAIx::create(CBattleLayer2* layer) {
    auto* ai = new CBattleAIx();
    if (!ai->init()) {
        ai->release();
        return nullptr;
    }
    ai->mLayer = layer;
    ai->autorelease();
    return ai;
}
// A fixed answer of true: the layer is not touched and its state does not change.
bool CBattleLayer2::CBattleAIx::StartShot() {
    return true;
}
bool CBattleLayer2::CBattleAIx::StartMonster(CBattleDelegate*) {
    return false;
}

unsigned CBattleLayer2::CBattleUIDelegateEx::BattleRound() const {
    return 0;
}
unsigned CBattleLayer2::CBattleUIDelegateEx::BattleCntMaxNT() const {
    return 0;
}
void CBattleLayer2::CBattleUIDelegateEx::CallbackRapid(bool) {}
void CBattleLayer2::CBattleUIDelegateEx::CallbackSkill(unsigned) {}
// Unlike the other queries below and above, which answer with zeros, this one returns the slot's
// real cards, because they exist as soon as the slots are set up. Without a layer the array is
// empty.
CAppArray<tCardParamEx, 6> CBattleLayer2::CBattleUIDelegateEx::CardS(unsigned side) const {
    if (!mLayer) return {};
    return side == 0 ? mLayer->PlayerSlot().mBattleCards : mLayer->EnemySlot().mBattleCards;
}
eng::Point CBattleLayer2::CBattleUIDelegateEx::GunHeadW(unsigned) const {
    return {};
}
unsigned CBattleLayer2::CBattleUIDelegateEx::SelectedCard(unsigned) const {
    return 0;
}
void CBattleLayer2::CBattleUIDelegateEx::setPullChara(unsigned) {}
unsigned CBattleLayer2::CBattleUIDelegateEx::ShipHitPoint(unsigned) const {
    return 0;
}
