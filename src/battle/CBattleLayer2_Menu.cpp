// The cockpit's side of the battle layer: the "btl_menu" commands (menu open and close, continue, retire,
// the scratch button), the UI delegate's answers about ships and cards, and the skill window a long press
// on a card opens.
#include <cstring>
#include <string>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "battle/CBattleCut.h"
#include "battle/CBattleLayer2.h"
#include "battle/CBattleLayer2_Internal.h"
#include "battle/CBattleSkills.h"
#include "data/tBattleTemp.h"
#include "effect/CMouseTap.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Value.h"

namespace {

// The skill window's layout ("UI/battle_skill.json").
constexpr auto kSkillLayout = static_cast<CAppModalUI2::eModalWindowUIType>(41);
constexpr const char* gBattleSkillTurn = "あと %d ターン";

// Quietly does nothing while the tap-marker singleton does not exist, so the menu commands can
// call it without a check.
void ShowTapMarkers(bool show) {
    if (CMouseTapST* taps = CMouseTapST::mpInstance) taps->OverShow(show);
}

}  // namespace

// Can be called with no window open: the destroy step is skipped, but the dialog's multi-touch
// reason is cleared either way. Whoever wants that reason on has to set it after this call.
// Without a dialog manager the pointer is simply dropped.
void CBattleLayer2::CloseSkillWindow() {
    if (mSkillWindow != nullptr) {
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance)
            dialogs->DestroyModalUI(mSkillWindow);
        mSkillWindow = nullptr;
    }
    battle_layer::MultiTouchReason(CAppMultiTouchOff::kFlagBattleDialog, false);
}

// Both windows close before the command is even read, so an unknown text, a null or an object that
// is not a string still closes them. A recognised text then runs its branch.
void CBattleLayer2::MenuOvserver(eng::Ref* command) {
    if (mCockpit != nullptr) mCockpit->CloseModalWindow();
    CloseSkillWindow();
    const auto* text = dynamic_cast<const eng::String*>(command);
    if (text == nullptr) return;
    const std::string& what = text->getString();

    if (what == "menuOpen") {
        battle_layer::ApplyCameraInput(*this);
        setTouchEnabled(false);
        mSpeed.Pause(true);
        ShowTapMarkers(false);
        // Has to follow CloseSkillWindow above, which clears this same reason; set earlier it
        // would be lost while the menu is open.
        battle_layer::MultiTouchReason(CAppMultiTouchOff::kFlagBattleDialog, true);
    } else if (what == "menuClose") {
        battle_layer::ApplyCameraInput(*this);
        // Touch is worked out again from the current state rather than simply switched on. It
        // comes back in states 5 and 6 when mTurnSide is not 1, so closing the menu during the
        // enemy's turn leaves the layer deaf.
        battle_layer::ApplyLayerTouch(*this);
        mSpeed.Pause(false);
        battle_layer::ApplyRapidSpeed(*this);
        ShowTapMarkers(true);
        battle_layer::MultiTouchReason(CAppMultiTouchOff::kFlagBattleDialog, false);
    } else if (what == "retire") {
        if (mCut != nullptr) mCut->ResetAll();
        mSpeed.Pause(false);
        battle_layer::ApplyRapidSpeed(*this);
        // StateA(21) plays the losing cut first; when that finishes, State(21) tears the battle
        // down and leaves the scene.
        StateA(21);
    } else if (what == "continue") {
        if (mCut != nullptr) mCut->ResetAll();
        mSpeed.Pause(false);
        battle_layer::ApplyRapidSpeed(*this);
        CAppSound::VolumeBGM(1.0f);
        // These four steps do by hand what StartCut does, with state 4 as the goal by way of
        // StateA. The cut gets two callbacks: callbackContinueProc restores the player, and
        // callbackFinishCut then moves on to the next turn decision.
        State(0);
        mCutState = 4;
        mCutViaStateA = true;
        mCutRunning = true;
        if (mCut != nullptr) {
            mCut->Initialize_Continue(eng::CallFunc::create([this] { callbackContinueProc(); }),
                                      eng::CallFunc::create([this] { callbackFinishCut(); }), false);
        }
        mScroll.EnableInputScrollView(false);
        setTouchEnabled(false);
        if (mCockpit != nullptr) mCockpit->ContinueHP();
        if (tBattleTemp* record = tBattleTemp::Instance()) record->mIsContinue = 1;
    } else if (what == "startScratch") {
        if (mCut != nullptr) mCut->ResetAll();
        StateA(16);
    }
}

// Sent as a command text so that a retire from a finished cut takes the same path as one from the
// menu, including the closing of open windows. BattleEnd passes it as the finish action when the
// quest allows no continue.
void CBattleLayer2::callbackRetire() {
    eng::String* command = eng::String::create("retire");
    MenuOvserver(command);
}

void CBattleLayer2::callbackContinue() {
    eng::String* command = eng::String::create("continue");
    MenuOvserver(command);
}

// Opens the skill window for one of the player's or enemy's cards, whichever side is the shooter.
// A window already open is closed first, even when the new card turns out to be invalid and
// nothing replaces it.
void CBattleLayer2::ToStateSkillBefore(int card) {
    CloseSkillWindow();
    if (card < 0) return;
    tShipSlot& shooter = ShooterSlot();
    // Bounds two arrays at once: the slot's cards, and the skill counters that the battle code
    // indexes from 0 to 5.
    if (static_cast<size_t>(card) >= shooter.mBattleCards.Num() || card >= 6) return;
    const tCardParamEx& chosen = shooter.mBattleCards[static_cast<size_t>(card)];
    if (chosen.mParam == nullptr) return;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs == nullptr) {
        eng::LogError("CBattleLayer2: no dialog manager, the skill window stays closed");
        return;
    }
    mSkillWindow = dialogs->CreateModalUI(kSkillLayout, CAppModalUI2::kZorderNormal, true, nullptr);
    if (mSkillWindow == nullptr) return;

    mSkillWindow->SetLabelText(CAppModalUI2::kLabelTitle, chosen.mParam->SkillName());
    std::string caption;
    chosen.mParam->ConvSkillCaption(&caption);
    mSkillWindow->SetLabelText(CAppModalUI2::kLabel1, caption.c_str());
    mSkillWindow->SetReleaseDelegate(
        CAppModalUI2::kButtonClose, this,
        static_cast<eng::SEL_CallFuncO>(&CBattleLayer2::callbackCloseSkillWindow));

    const tBulletParamEx skill = chosen.BulletEx(tCardParam::kBulletSkill);
    const bool ready = skill.mParam != nullptr && CBattleSpecialSkill::IsStart(skill, Mediator());
    if (shooter.mSkillLeft[card] <= 0) {
        // Stored now because callbackSkill receives no card number: StateA(14) and State(14) find
        // the chosen skill through mSkillCard.
        shooter.mSkillCard = card;
        mSkillWindow->SetLabelVisible(CAppModalUI2::kLabel2, false);
        if (ready) {
            mSkillWindow->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                             static_cast<eng::SEL_CallFuncO>(&CBattleLayer2::callbackSkill));
        } else {
            mSkillWindow->SetButtonBright(CAppModalUI2::kButton1, false);
            mSkillWindow->SetButtonTouchEnable(CAppModalUI2::kButton1, false);
        }
    } else {
        // A skill still charging shows its wait instead of its button: with mSkillLeft at 3 the
        // label counts three turns.
        mSkillWindow->SetLabelText(CAppModalUI2::kLabel2, gBattleSkillTurn,
                                   static_cast<unsigned>(shooter.mSkillLeft[card]));
        mSkillWindow->SetButtonEnable(CAppModalUI2::kButton1, false);
    }
    // Reached only with a window on screen. The early returns above leave the reason off, as
    // CloseSkillWindow set it.
    battle_layer::MultiTouchReason(CAppMultiTouchOff::kFlagBattleDialog, true);
}

// The window needs no closing here, since StateA closes it before it starts the skill cut.
void CBattleLayer2::callbackSkill(eng::Ref*) {
    CAppSound::PlaySE("Sound/se/SE_OK.mp3", false);
    StateA(14);
}

void CBattleLayer2::callbackCloseSkillWindow(eng::Ref*) {
    CAppSound::PlaySE("Sound/se/SE_CANCEL.mp3", false);
    CloseSkillWindow();
}

// The cockpit's questions. Side 0 is the player's ship, any other the current enemy's.

unsigned CBattleLayer2::CBattleUIDelegateEx::BattleRound() const {
    // The wave index is -1 until the first wave begins, so it is held to 0 before the unsigned
    // cast.
    return mLayer != nullptr ? static_cast<unsigned>(std::max(0, mLayer->mWaveIndex)) : 0u;
}

unsigned CBattleLayer2::CBattleUIDelegateEx::BattleCntMaxNT() const {
    return mLayer != nullptr ? static_cast<unsigned>(std::max(0, mLayer->mNumEnemies)) : 0u;
}

// Takes effect at once in a state that allows rapid speed, such as 11. Elsewhere, as in 7, the
// speed stays at 1.0 and the stored flag is applied when State enters a state that allows it.
void CBattleLayer2::CBattleUIDelegateEx::CallbackRapid(bool on) {
    if (mLayer == nullptr) return;
    mLayer->mRapid = on;
    battle_layer::ApplyRapidSpeed(*mLayer);
}

void CBattleLayer2::CBattleUIDelegateEx::CallbackSkill(unsigned card) {
    if (mLayer != nullptr) mLayer->ToStateSkillBefore(static_cast<int>(card));
}

CAppArray<tCardParamEx, 6> CBattleLayer2::CBattleUIDelegateEx::CardS(unsigned side) const {
    if (mLayer == nullptr) return {};
    return side == 0 ? mLayer->PlayerSlot().mBattleCards : mLayer->EnemySlot().mBattleCards;
}

eng::Point CBattleLayer2::CBattleUIDelegateEx::GunHeadW(unsigned side) const {
    if (mLayer == nullptr) return eng::Point();
    const CBattleShip* ship = side == 0 ? mLayer->PlayerSlot().mShip : mLayer->EnemySlot().mShip;
    return ship != nullptr ? ship->GunHeadW() : eng::Point();
}

// The argument is ignored: the slot follows whose turn it is, with mTurnSide 0 giving the
// player's.
unsigned CBattleLayer2::CBattleUIDelegateEx::SelectedCard(unsigned) const {
    if (mLayer == nullptr) return 0;
    const tShipSlot& slot = mLayer->mTurnSide != 0 ? mLayer->EnemySlot() : mLayer->PlayerSlot();
    return static_cast<unsigned>(std::max<int>(0, slot.mSelected));
}

void CBattleLayer2::CBattleUIDelegateEx::setPullChara(unsigned card) {
    if (mLayer == nullptr) return;
    const tShipSlot& player = mLayer->PlayerSlot();
    if (card >= player.mBattleCards.Num()) return;
    mLayer->mPullCharacter.SetBulletChara(card, player.mBattleCards[card]);
}

// Hit points are derived from the ship's area rate at each call, and a negative result is held to
// 0 before the unsigned cast.
unsigned CBattleLayer2::CBattleUIDelegateEx::ShipHitPoint(unsigned side) const {
    if (mLayer == nullptr) return 0;
    const CBattleShip* ship = side == 0 ? mLayer->PlayerSlot().mShip : mLayer->EnemySlot().mShip;
    if (ship == nullptr) return 0;
    return static_cast<unsigned>(std::max(0, ship->Record().Hp(ship->AreaRate())));
}
