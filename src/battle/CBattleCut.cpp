// The cut scenes' builders: each resets the running chain, makes its immediate changes (music, cockpit,
// ship places, a camera jump) and starts one chain of command actions on this node.
#include "battle/CBattleCut.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "app/CTutorial.h"
#include "battle/CBattleBossCtrl.h"
#include "battle/CBattleCalc.h"
#include "battle/CBattleCockpit0.h"
#include "battle/CBattleCommand.h"
#include "battle/CBattleDelegate.h"
#include "battle/CBattleMap.h"
#include "battle/CBattleMapScroll.h"
#include "battle/CBattleResource.h"
#include "battle/CBattleSetting.h"
#include "battle/CBattleShip.h"
#include "battle/IBattleShipParts.h"
#include "data/CData.h"
#include "data/tBulletParam.h"
#include "data/tCardParam.h"
#include "data/tCurveParam.h"
#include "effect/CBCBattleActionPipe.h"
#include "effect/CCExtraAction.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/PinchScrollView.h"
#include "network/CNetworkManager.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneBase2.h"
#include "network/tResponseData.h"
#include "ui/common/CUITips.h"

// Texts of the cut scenes' dialogs (UTF-8).
const char* const gBattleScratch_Title = "スクラッチチャンス！";
// The price of 100 is written out in the text, while _UseGem_Scratch tests kDoubleScratchGems.
// Change the two together, or the dialog states another price than the one checked.
const char* const gBattleScratch_Info = "秘宝石100個で\nもう一度スクラッチチャンスに挑戦できるぞ！";
const char* const gBattleScratch_Btn1 = "はい";
const char* const gBattleScratch_Btn2 = "いいえ";
const char* const gBattleTutorialLose_Title = "まけちゃった..";
const char* const gBattleTutorialLose_Info = "沈没ラインに達すると敗北になるぞ！\n今回は特別に復活できるよ";
const char* const gBattleTutorialLose_Btn1 = "復活！";

namespace {

constexpr const char* kBgmQuest = "Sound/bgm/BGM02.mp3";
constexpr const char* kBgmBoss = "Sound/bgm/BGM03.mp3";
constexpr const char* kBgmBoss2 = "Sound/bgm/BGM08.mp3";
constexpr const char* kBgmScratch = "Sound/bgm/BGM06.mp3";
// Named as music, yet Initialize_BattleEnd plays it through CBCSe as a sound step, after the
// running music has been told to fade out over kMusicFade.
constexpr const char* kBgmVictory = "Sound/bgm/BGM07.mp3";
constexpr const char* kSeStartQuest = "Sound/se/SE_START_QUEST.mp3";
constexpr const char* kSeStartBoss = "Sound/se/SE_START_BOSS.mp3";
constexpr const char* kSeDestroy = "Sound/se/SE_DESTROY.mp3";
constexpr const char* kSeSkillCutIn = "Sound/se/SE_FINALSTRIKE_CUTIN.mp3";
constexpr const char* kSeSkillStart = "Sound/se/SE_FINALSTRIKE_START.mp3";
constexpr const char* kSeRare = "Sound/se/SE_SCRACH_MAXRARE.mp3";

// Where the opening and scratch cameras rest: the player's home this far ahead at this screen height.
constexpr float kOpeningAhead = 100.0f;
// The damage, ship scratch and skill cameras use this height too: they put the ship's own position
// here, centred across the screen, which leaves the room above it for numbers and effects.
constexpr float kTopScreenY = 100.0f;
// The opening's sail: this far past home over these seconds.
constexpr float kOpeningSail = 600.0f;
// 600 units in 10 seconds is an average of 60 units a second, the same pace as the scratch phase's
// step of 60 units in one second.
constexpr float kOpeningSailSeconds = 10.0f;
// The battle start: the player ship comes in from this far behind its home over these seconds.
constexpr float kStartBehind = 200.0f;
constexpr float kStartSailSeconds = 2.0f;
// The scratch phase's step forward.
constexpr float kScratchStep = 60.0f;
constexpr float kScratchStepSeconds = 1.0f;
constexpr float kCameraSeconds = 0.5f;
constexpr float kEndCameraSeconds = 1.0f;
constexpr float kRareBackSeconds = 0.1f;
constexpr float kFireCameraSeconds = 0.25f;
// Time-per-distance cap of the damage and fire cameras.
constexpr float kSlowCap = 320.0f;
constexpr float kMusicFade = 0.5f;
// Defeat only lowers the music to this volume; victory fades it out instead.
constexpr float kLostVolume = 0.5f;
constexpr float kDestroyWait = 0.5f;
constexpr float kTipsWait = 0.1f;
constexpr float kMonsterWait = 1.0f;
constexpr float kSkillWait = 1.0f;
constexpr float kSkillScale = 0.5f;
// Used for effects and particle holders that are children of the map's node, so it orders them
// among that node's children and not among those of the cut scene's own node.
constexpr int kSkillZ = 110;
constexpr int kSkillCutInZ = 2;
constexpr int kMapParticleZ = -2;
// Heights of the scratch-end and final-battle sparkles, and the skill's two columns.
constexpr float kSparkleHighY = 715.0f;
constexpr float kSparkleLowY = 320.0f;
constexpr float kSkillSparkleY = 200.0f;
constexpr int kShipStateFall = 1;
// Scratch state given to the enemy ship by _StartScratchSub, in both ways of starting the scratch
// phase. The fall state above goes to whichever ship sinks in Initialize_BattleEnd.
constexpr int kShipStateScratch = 10;

// Cockpit kinds and commands the cut scenes give.
constexpr CBattleCockpit0::nKind kUiPlayer = CBattleCockpit0::kKindPlayer;
constexpr CBattleCockpit0::nKind kUiEnemy = CBattleCockpit0::kKindEnemy;
constexpr CBattleCockpit0::nKind kUiLine = CBattleCockpit0::kKindLine;
constexpr CBattleCockpit0::nKind kUiBox = CBattleCockpit0::kKindBox;
constexpr CBattleCockpit0::nKind kUiContinue = CBattleCockpit0::kKindContinue;
constexpr CBattleCockpit0::nKind kUiCockpit = CBattleCockpit0::kKindCockpit;

// Read afresh on each call, so positions follow the current window size and are never cached
// between cut scenes.
eng::Size Win() {
    return eng::Director::instance().getWinSize();
}
eng::Point Centre() {
    const eng::Size w = Win();
    return eng::Point(w.width / 2, w.height / 2);
}

// Hands back the same type it was given, so a step can be tagged in the middle of an action list.
// Null passes straight through, which lets createEnd wrap a missing action without a check of its
// own.
template <class T>
T* Tagged(T* action, int tag) {
    if (action != nullptr) action->setTag(tag);
    return action;
}

eng::FiniteTimeAction* Cover() {
    return CBCFade::create(CFade::kFadeCover, CBattleCut::kFadeSeconds, nullptr);
}
eng::FiniteTimeAction* Uncover() {
    return CBCFade::create(CFade::kFadeUncover, CBattleCut::kFadeSeconds, nullptr);
}
eng::FiniteTimeAction* TapWait(float limit, float after) {
    return CBCWaitInput::create(limit, after);
}
eng::FiniteTimeAction* Wait(float seconds) {
    return CBCWait::create(seconds);
}
eng::FiniteTimeAction* Ui(CBattleCockpit0* cockpit, CBattleCockpit0::nKind kind, int command, float seconds) {
    return CBCBattleUI::create(cockpit, kind, command, seconds);
}
// An ordinary camera step.
CBCCamera::tDesc Camera(CBattleMapScroll* scroll, const eng::Point& screen, const eng::Point& map, float zoom,
                        float seconds) {
    // Leaves mLimit, mDirect and mCap at the defaults of tDesc. Builders that need them set them
    // on the returned copy before they create the camera action.
    CBCCamera::tDesc desc;
    desc.mScroll = scroll;
    desc.mScreen = screen;
    desc.mMap = map;
    desc.mZoom = zoom;
    desc.mSeconds = seconds;
    return desc;
}

// Starts a wipe now; it stays the chain's first step and ends with the wipe.
eng::FiniteTimeAction* StartedAtOnce(eng::FiniteTimeAction* fade) {
    // The update at progress 0 happens inside the builder, before the chain is run on the node.
    // Left to the chain, the wipe would begin only once the chain itself is stepped, after the
    // builder has already moved ships and camera.
    fade->update(0.0f);
    return fade;
}

}  // namespace

CBattleCut* CBattleCut::create() {
    return eng::CreateInitialized<CBattleCut>();
}

CBattleCut::CBattleCut() = default;

// Terminate may already have been called by the owner. The tips, dialog and error pointers are
// nulled when they are dropped, so the second pass finds nothing left to release for them.
CBattleCut::~CBattleCut() {
    Terminate();
}

// The homes are read from where the ships stand at this moment, so place both ships before
// calling. Every later builder that sends a ship home or measures between the homes relies on
// these two points. A null ship leaves its stored home unchanged.
void CBattleCut::Initialize(eng::Node* parent, CBattleShip* player, CBattleShip* enemy,
                            CBattleMapScroll* scroll, CBattleCockpit0* cockpit) {
    mParent = parent;
    mPlayer = player;
    mEnemy = enemy;
    mScroll = scroll;
    mCockpit = cockpit;
    if (player != nullptr) mPlayerHome = player->Position();
    if (enemy != nullptr) mEnemyHome = enemy->Position();
    // The damage number is set up once and then reused by each Initialize_Damage; the check lets
    // this method run again for a new pair of ships without a second set-up.
    if (!mDamage.IsInitialized()) mDamage.Initialize(this, 0);
}

void CBattleCut::RegistLoopEffect(CEffect* effect) {
    mLoopEffects.Regist(effect);
}

// Particle registers its holder nodes here, so they outlive the chain that made them and go away
// with the next ReleaseLoopEffect.
void CBattleCut::RegistNode(eng::Node* node) {
    mNodes.Regist(node);
}

void CBattleCut::ReleaseLoopEffect() {
    mLoopEffects.Clear();
    mNodes.Clear();
}

// Order matters: the error window and the dialog are closed first, while the chain that the dialog
// belongs to still exists, and only then are the actions stopped. Each pointer is cleared as its
// object goes, so calling this again is harmless for them.
void CBattleCut::Reset() {
    _CloseScratchError(nullptr);
    if (CBCDialog* dialog = mCurrentDialog) {
        // Cleared before Finish, so a ForgetDialog or a nested Reset that arrives during Finish
        // finds no current dialog and cannot finish it twice.
        mCurrentDialog = nullptr;
        dialog->Finish();
    }
    if (mTips != nullptr) {
        mTips->Terminate();
        // Balances the retain made in CreateTips.
        mTips->release();
        mTips = nullptr;
    }
    stopAllActions();
}

// Every Initialize_ builder calls this before creating its own steps. The order must stay so,
// because Particle registers holders while the chain is being built, and a later call would clear
// the holders the new chain is about to use.
void CBattleCut::ResetAll() {
    Reset();
    ReleaseLoopEffect();
}

void CBattleCut::Terminate() {
    mDamage.Terminate();
    ResetAll();
}

// Counts the actions running on this node, and Run starts each chain here, so it is true from the
// builder's Run until the chain has ended or Reset stops it. A builder that runs no chain, such as
// Initialize_SkillEnd, leaves it false.
bool CBattleCut::IsBusyAction() const {
    return numberOfRunningActions() > 0;
}

// Wraps an action so it can stand as a tagged step. The unnamed bool is ignored, so the flag that
// builders pass along changes nothing here. A null action gives null and not an empty step, so the
// caller's list then holds a null entry at that place.
eng::FiniteTimeAction* CBattleCut::createEnd(eng::FiniteTimeAction* action, bool, int tag) {
    if (action == nullptr) return nullptr;
    return Tagged(CBCBattleActionPipe::create(action), tag);
}

// Runs as a chain step near the end of Initialize_BattleEnd. Tips that are still shown are
// terminated and released first, so at most one set is held.
void CBattleCut::CreateTips() {
    if (mTips != nullptr) {
        mTips->Terminate();
        mTips->release();
    }
    mTips = CUITips::create(CUITips::kOptionTopmost);
    // Takes a reference of its own, since nothing else here keeps the tips alive; Reset or the
    // next CreateTips gives it back.
    if (mTips != nullptr) mTips->retain();
}

// The comparison protects a newer dialog: if an older one reports its end late, the pointer to the
// current one stays.
void CBattleCut::ForgetDialog(CBCDialog* dialog) {
    if (mCurrentDialog == dialog) mCurrentDialog = nullptr;
}

// ---- helpers ---------------------------------------------------------------------------------------

CBattleBossCtrl* CBattleCut::EnemyMonsters() const {
    // Either hop can come up empty: no enemy, no monster part on the ship, or a part without a
    // boss. All three give null, and the callers treat that as an enemy with no monsters.
    IBattleShipMonsters* monsters = mEnemy != nullptr ? mEnemy->Monsters() : nullptr;
    return monsters != nullptr ? monsters->Boss() : nullptr;
}

CBattleMap* CBattleCut::Map() const {
    return mScroll != nullptr ? mScroll->Map() : nullptr;
}

eng::Node* CBattleCut::MapNode() const {
    CBattleMap* map = Map();
    return map != nullptr ? map->pNode() : nullptr;
}

// Turns the gun's world position into the scroll's local space, which is what the camera's map
// point expects. It reads the ship where it stands now, so move the ships before asking. Without a
// ship or scroll the result is the origin.
eng::Point CBattleCut::GunHead(const CBattleShip* ship) const {
    if (ship == nullptr || mScroll == nullptr) return eng::Point();
    return mScroll->toLocal(ship->GunHeadW());
}

float CBattleCut::HeightRate() const {
    // 1 is the neutral factor: every zoom here is multiplied by this rate, so a missing scroll
    // leaves the configured zoom as it is.
    return mScroll != nullptr ? mScroll->HeightRate() : 1.0f;
}

// Undoes whatever an earlier cut scene did to the positions. The turn and monster builders call it
// before they measure a gun head, otherwise the camera would aim at a displaced ship.
void CBattleCut::ShipsHome() {
    if (mPlayer != nullptr) mPlayer->Position(mPlayerHome);
    if (mEnemy != nullptr) mEnemy->Position(mEnemyHome);
}

void CBattleCut::Run(eng::FiniteTimeAction* chain) {
    if (chain != nullptr) runAction(chain);
}

// Makes a chain step from a member without arguments. The cast to the engine's base-class member
// pointer is valid because the target passed with it is this same object.
eng::FiniteTimeAction* CBattleCut::Call(void (CBattleCut::*member)(), int tag) {
    return createEnd(eng::CallFunc::create(this, static_cast<eng::SEL_CallFunc>(member)), false, tag);
}

// The holder node is made and attached while the chain is being built; the returned step is what
// brings the particle into it. The holder is never moved, so the point is given in the parent's
// coordinates. With a null parent the holder is only registered.
eng::FiniteTimeAction* CBattleCut::Particle(eng::Node* parent, int holderZ, const char* name,
                                            const eng::Point& at, float scale, int z) {
    eng::Node* holder = eng::Node::create();
    if (parent != nullptr) parent->addChild(holder, holderZ);
    RegistNode(holder);
    return CBCParticle::create(holder, name, at, scale, z);
}

eng::FiniteTimeAction* CBattleCut::TurnCamera(unsigned side, bool limit) {
    const eng::Size w = Win();
    // Side 0 has its gun placed at the fraction mCanonW of the width, the other side in the
    // middle. With a fraction of 0.25 and a width of 640, for example, side 0's gun would lie at x
    // 160.
    const eng::Point screen =
        side == 0 ? eng::Point(w.width * CBattleSetting::gEtc.mCanonW, w.height / 2) : Centre();
    // The home zoom is the upper bound. If it is 0.8 and the turn zoom times the height rate gives
    // 1.1, the camera uses 0.8; if that product is 0.6, it uses 0.6.
    const float home = mScroll != nullptr ? mScroll->HomeZoom() : 1.0f;
    CBCCamera::tDesc desc =
        Camera(mScroll, screen, GunHead(Ship(side)),
               std::min(home, CBattleSetting::gEtc.mTurnZoom * HeightRate()), kCameraSeconds);
    desc.mLimit = limit;
    return CBCCamera::create(desc);
}

// Closest view of the enemy's gun head: it takes the scroll's largest scale and, unlike
// TurnCamera, does not cap it by the home zoom.
eng::FiniteTimeAction* CBattleCut::MonsterCamera() {
    CBCCamera::tDesc desc =
        Camera(mScroll, Centre(), GunHead(mEnemy), mScroll ? mScroll->maxScale() : 1.0f, kCameraSeconds);
    desc.mLimit = true;
    return CBCCamera::create(desc);
}

// ---- opening and battle start ----------------------------------------------------------------------

void CBattleCut::Initialize_StartQuest(const char*, eng::FiniteTimeAction* end, bool flag) {
    ResetAll();
    // The opening shows the player alone; StartBattle makes the enemy visible again.
    if (mEnemy != nullptr) mEnemy->Show(false);
    if (mCockpit != nullptr) {
        mCockpit->Command(kUiCockpit, 7, kFadeSeconds, nullptr, nullptr);
        mCockpit->Command(kUiLine, 0, kFadeSeconds, nullptr, nullptr);
    }
    if (mPlayer != nullptr) mPlayer->Position(mPlayerHome);
    const eng::Size w = Win();
    if (mScroll != nullptr) {
        mScroll->SetPosScale(eng::Point(w.width / 2, kTopScreenY),
                             mPlayerHome + eng::Point(kOpeningAhead, 0.0f),
                             CBattleSetting::gCutParam.mNormalZoom);
    }
    // Read back after the ship was sent home, so the sail begins exactly where the ship stands
    // now; without a ship the stored home serves.
    const eng::Point from = mPlayer != nullptr ? mPlayer->Position() : mPlayerHome;
    eng::FiniteTimeAction* sail = Tagged(
        CBCMoveShip::create(mPlayer, from, mPlayerHome + eng::Point(kOpeningSail, 0.0f), kOpeningSailSeconds),
        200);
    CBCEffect::tDesc banner;
    banner.mName = "ef990_00";
    banner.mParent = this;
    banner.mPosition = Centre();
    banner.mSe = kSeStartQuest;
    banner.mOwner = this;
    // The caller's action comes after the cover, so whatever it sets up next is built behind a
    // covered screen. StartBattle is the matching half: it begins with an uncover.
    eng::FiniteTimeAction* story =
        CCSequenceEx::create({CBCBgm::create(kBgmQuest, true), CBCEffect::create(banner),
                              TapWait(0.1f, 0.05f), Cover(), Tagged(Ui(mCockpit, kUiLine, 1, 0.5f), 201),
                              Tagged(Ui(mCockpit, kUiCockpit, 7, 0.5f), 202), createEnd(end, flag, 203)});
    // The sail runs beside the story, so the ship keeps moving under the banner. The end step sits
    // in the story branch and therefore does not wait for the ten seconds of sailing.
    Run(CCSpawnEx::create({sail, story}));
}

namespace {
// Common start of the screen effects: centred on the window, child of the cut scene and owned by
// it. Callers add a sound, a cache flag or a depth to the copy before creating the action.
CBCEffect::tDesc EffectAt(CBattleCut* cut, const char* name) {
    CBCEffect::tDesc desc;
    desc.mName = name;
    desc.mParent = cut;
    desc.mPosition = Centre();
    desc.mOwner = cut;
    return desc;
}
eng::FiniteTimeAction* Effect(CBattleCut* cut, const char* name) {
    return CBCEffect::create(EffectAt(cut, name));
}
}  // namespace

void CBattleCut::Initialize_StartBattle(int index, int count, bool extra, eng::FiniteTimeAction* end,
                                        bool flag) {
    // The reset has to come before the banner is created, and StartBattle does not reset on its
    // own, so each caller does it first.
    ResetAll();
    CAppSound::PlayBgm(kBgmQuest, true);
    // The index counts from 0 and the banner from 1: index 0 with a count of 3 passes 1 and 3.
    StartBattle(CBCEffectBattleCnt::create(EffectAt(this, "ef990_10"), index + 1, count), extra, end, flag);
}

void CBattleCut::Initialize_StartBattleBoss(tEnemyParam::nTelop telop, bool extra, eng::FiniteTimeAction* end,
                                            bool flag) {
    ResetAll();
    // Only kTelopBoss2 selects the second boss track; any other telop gets the ordinary one. The
    // banner and its sound are the same for both.
    CAppSound::PlayBgm(telop == tEnemyParam::kTelopBoss2 ? kBgmBoss2 : kBgmBoss, true);
    CBCEffect::tDesc desc = EffectAt(this, "ef990_04");
    desc.mSe = kSeStartBoss;
    StartBattle(CBCEffect::create(desc), extra, end, flag);
}

// Shared part of the normal and boss starts, which differ only in music and banner. The banner
// arrives as a finished action and is placed between two waits for input. The camera is set at
// once, since the screen is still being uncovered.
void CBattleCut::StartBattle(eng::FiniteTimeAction* banner, bool extra, eng::FiniteTimeAction* end,
                             bool flag) {
    if (mCockpit != nullptr) mCockpit->Command(kUiCockpit, 7, 0.0f, nullptr, nullptr);
    if (mEnemy != nullptr) mEnemy->Show(true);
    if (mScroll != nullptr) {
        // Puts the middle between the two homes at the middle of the screen: homes at x 100 and
        // 700 centre the view on x 400. The homes are used and not the ships' positions, because
        // the player is about to be moved behind its own.
        mScroll->SetPosScaleX(
            Win().width / 2, (mPlayerHome.x + mEnemyHome.x) / 2,
            CBattleSetting::tCutParam::BattleStartScale(mPlayerHome, mEnemyHome) * HeightRate());
    }
    const eng::Point behind = mPlayerHome + eng::Point(-kStartBehind, 0.0f);
    // The ship has to stand at the start of its sail before the uncover shows it; otherwise it
    // would be seen at home and then jump back.
    if (mPlayer != nullptr) mPlayer->Position(behind);
    std::vector<eng::FiniteTimeAction*> story = {
        StartedAtOnce(Uncover()),
        CCSpawnEx::create(
            {Tagged(Ui(mCockpit, kUiPlayer, 2, 0.5f), 101), Tagged(Ui(mCockpit, kUiEnemy, 2, 0.5f), 102)}),
        Call(&CBattleCut::_ViewWeak, 103),
        TapWait(0.5f, 0.05f),
        banner,
        TapWait(0.1f, 0.05f),
        Call(&CBattleCut::ReleaseLoopEffect, 104)};
    // Follows the ReleaseLoopEffect step, so the weak point marks are already gone when the extra
    // banner appears.
    if (extra) story.push_back(Effect(this, "ef990_14"));
    story.push_back(createEnd(end, flag, 105));
    // The sail-in has its own branch beside the story, so the player's arrival overlaps with the
    // uncover and the cockpit panels.
    Run(CCSpawnEx::create(
        {CCSequenceEx::create(story),
         Tagged(CBCMoveShip::create(mPlayer, behind, mPlayerHome, kStartSailSeconds), 100)}));
}

// The marks are handed the shared loop effect list, so they stay up until the chain's
// ReleaseLoopEffect step or the next ResetAll. An enemy without targets simply shows none.
void CBattleCut::_ViewWeak() {
    if (mEnemy != nullptr && mEnemy->Targets() != nullptr)
        mEnemy->Targets()->WeakEffects(&mLoopEffects, *mEnemy);
}

// ---- turns -----------------------------------------------------------------------------------------

void CBattleCut::Initialize_Turn(bool firstTurn, unsigned side, bool, bool chained, bool defenceUp,
                                 eng::FiniteTimeAction* end, bool flag) {
    ResetAll();
    // Must precede the camera steps below, which measure the gun heads at once, while the chain is
    // being built.
    ShipsHome();
    eng::FiniteTimeAction* turn = Tagged(TurnCamera(side, false), 100);
    // The cases exclude one another in this order: raised defence, chained turn, first turn, plain
    // turn. If defenceUp and chained are both true, only ef990_16 is shown.
    if (defenceUp) {
        const float home = mScroll != nullptr ? mScroll->HomeZoom() : 1.0f;
        // This extra camera looks at the enemy's gun head whichever side's turn it is; the turn
        // camera then follows as a later step and goes to the side that moves.
        CBCCamera::tDesc desc =
            Camera(mScroll, Centre(), GunHead(mEnemy),
                   std::min(home, CBattleSetting::gEtc.mTurnZoom * HeightRate()), kCameraSeconds);
        desc.mLimit = true;
        Run(CCSequenceEx::create({CBCCamera::create(desc), Effect(this, "ef990_16"), TapWait(0.5f, 0.5f),
                                  turn, createEnd(end, flag, 101)}));
    } else if (chained) {
        Run(CCSequenceEx::create({turn, Effect(this, "ef990_15"), createEnd(end, flag, 101)}));
    } else if (firstTurn) {
        Run(CCSequenceEx::create({turn, Effect(this, "ef990_01"), createEnd(end, flag, 101)}));
    } else {
        Run(CCSequenceEx::create({turn, createEnd(end, flag, 101)}));
    }
}

// The camera move alone, without banners. The ships are not sent home here, and mLimit is set,
// unlike in Initialize_Turn.
void CBattleCut::Initialize_TurnCamera(unsigned side, eng::FiniteTimeAction* end, bool flag) {
    ResetAll();
    Run(CCSequenceEx::create({Tagged(TurnCamera(side, true), 100), createEnd(end, flag, 101)}));
}

// ---- monsters --------------------------------------------------------------------------------------

void CBattleCut::Initialize_MonstTurn0(eng::FiniteTimeAction* end, bool flag) {
    ResetAll();
    ShipsHome();
    eng::FiniteTimeAction* fire = nullptr;
    CBattleBossCtrl* monsters = EnemyMonsters();
    CBattleMap* map = Map();
    eng::Point point;
    // Turn0Left comes last because it needs the map's node, and it also fills in the point used
    // below. If any part is missing or it returns false, fire stays null and the chain runs
    // without that camera step.
    if (monsters != nullptr && map != nullptr && map->pScrollView() != nullptr && mScroll != nullptr &&
        monsters->Turn0Left(&point, MapNode())) {
        eng::ui::PinchScrollView* view = map->pScrollView();
        // Finds the fire camera's target by a trial run: remember the view, let the scroll move to
        // its fire position, read the offset and zoom it arrived at, then put the view back. The
        // chain later travels to the values read.
        const eng::Point offset = view->getContentOffset();
        const float zoom = view->getZoomScale();
        mScroll->ToStateFire(1, CBattleCalc::MonsterAttackPosWX());
        mScroll->UpdateFire(point);
        mScroll->UpdateFire(point);
        const eng::Point fireOffset = view->getContentOffset();
        const float fireZoom = view->getZoomScale();
        // Zoom goes back before the offset, so any shift that rezooming causes in the content
        // offset is overwritten by the saved one.
        view->setZoomScale(zoom);
        view->setContentOffset(offset);
        // The map point here carries the content offset read from the trial run, not a place on
        // the map. mDirect marks that, and the screen point is therefore left empty.
        CBCCamera::tDesc desc = Camera(mScroll, eng::Point(), fireOffset, fireZoom, kFireCameraSeconds);
        desc.mDirect = true;
        desc.mCap = kSlowCap;
        fire = Tagged(CBCCamera::create(desc), 103);
    }
    std::vector<eng::FiniteTimeAction*> steps = {
        Tagged(MonsterCamera(), 100), Call(&CBattleCut::_MonsterTurn0Anime, 101), Wait(kMonsterWait),
        Call(&CBattleCut::_MonsterMoveStart, 102)};
    if (fire != nullptr) steps.push_back(fire);
    steps.push_back(TapWait(0.125f, 0.05f));
    // Keeps the tags consecutive: the optional fire camera takes 103, so the end becomes 104 with
    // it and 103 without.
    steps.push_back(createEnd(end, flag, fire != nullptr ? 104 : 103));
    Run(CCSequenceEx::create(steps));
}

void CBattleCut::Initialize_MonstRecover(eng::FiniteTimeAction* end, bool flag) {
    ResetAll();
    ShipsHome();
    // Done at once, before the chain, so the state is ended before the camera arrives and the
    // appear animation starts.
    if (CBattleBossCtrl* monsters = EnemyMonsters()) monsters->StateEndZakoAll();
    Run(CCSequenceEx::create({Tagged(MonsterCamera(), 100), Call(&CBattleCut::_MonsterRecoverAnime, 101),
                              TapWait(1.0f, 0.05f), Call(&CBattleCut::_MonsterMoveRestart, 102),
                              TapWait(0.25f, 0.05f), createEnd(end, flag, 103)}));
}

// This and the similar steps look the boss up again when they run, not when the chain is built, so
// a boss that is gone by then is skipped.
void CBattleCut::_MonsterTurn0Anime() {
    if (CBattleBossCtrl* monsters = EnemyMonsters()) monsters->AnimeTurn0();
}

void CBattleCut::_MonsterRecoverAnime() {
    if (CBattleBossCtrl* monsters = EnemyMonsters()) monsters->AnimeAppear();
}

void CBattleCut::_MonsterMoveRestart() {
    if (CBattleBossCtrl* monsters = EnemyMonsters()) monsters->RestartMove();
}

// ---- numbers, scratch camera, skills ---------------------------------------------------------------

void CBattleCut::Initialize_Damage(unsigned side, int amount, float rate, int hp, float f,
                                   const eng::Point& point, bool camera, eng::FiniteTimeAction* end,
                                   bool heal) {
    ResetAll();
    // A zero hit shows nothing, yet the caller still needs its end. It is completed on the spot by
    // an update to 1, so it runs before this method returns. A heal of 0 goes on and is displayed.
    // The cockpit's HP is left alone in the early case.
    if (amount == 0 && !heal) {
        if (end != nullptr) {
            // The extra reference keeps the action alive through its own update, even if what it
            // triggers lets go of the last other one.
            end->retain();
            end->update(1.0f);
            end->release();
        }
        return;
    }
    // Overkill can leave hp below zero. Without the clamp, a value of -30 would turn into
    // 4294967266 as a 32-bit unsigned number; with it the cockpit gets 0.
    if (mCockpit != nullptr) mCockpit->Hp(static_cast<int>(side), static_cast<unsigned>(std::max(hp, 0)), f);
    eng::Point position = Centre();
    // A point less than one unit from the origin counts as not given, and the number stays at the
    // screen centre. (0.3, 0.4) has length 0.5 and is ignored; (3, 4) has length 5 and is
    // converted to world space.
    if (std::hypot(point.x, point.y) >= 1.0f && mScroll != nullptr) position = mScroll->toWorld(point);
    eng::FiniteTimeAction* cameraStep = nullptr;
    if (camera) {
        const eng::Size w = Win();
        const float home = mScroll != nullptr ? mScroll->HomeZoom() : 1.0f;
        CBattleShip* ship = Ship(side);
        // Moves the hit ship to the lower middle of the screen, with the home zoom as upper bound
        // as in TurnCamera. mCap limits the time per distance.
        CBCCamera::tDesc desc = Camera(mScroll, eng::Point(w.width / 2, kTopScreenY),
                                       ship != nullptr ? ship->Position() : eng::Point(),
                                       std::min(home, kDamageZoom * HeightRate()), kCameraSeconds);
        desc.mCap = kSlowCap;
        cameraStep = Tagged(CBCCamera::create(desc), 100);
        // Replaces the position worked out above, which would no longer fit once the camera has
        // moved. The number goes half a screen above the ship: with a height of 960, y is 100 +
        // 480 = 580.
        position = eng::Point(w.width / 2, kTopScreenY + w.height / 2);
    }
    mDamage.Set(position, amount, rate, heal);
    // Filled in now but kept hidden until its own step, so the number does not appear while the
    // camera is still travelling. There is one shared mDamage, so a new call overwrites the
    // previous number.
    mDamage.Show(false);
    eng::FiniteTimeAction* number =
        Tagged(CBCBattleDamage2::create(&mDamage, CBattleSetting::gEtc.mDamageTime), camera ? 101 : 100);
    if (camera) {
        Run(CCSequenceEx::create({cameraStep, number, createEnd(end, false, 102)}));
    } else {
        Run(CCSequenceEx::create({number, createEnd(end, false, 101)}));
    }
}

// The camera goes to the ship opposite the given side: side 0 looks at ship 1, and any other value
// looks at ship 0.
void CBattleCut::Initialize_ShipScratch(unsigned side, eng::FiniteTimeAction* end, bool flag) {
    ResetAll();
    const eng::Size w = Win();
    CBattleShip* other = Ship(side == 0 ? 1 : 0);
    Run(CCSequenceEx::create(
        {Tagged(CBCCamera::create(Camera(mScroll, eng::Point(w.width / 2, kTopScreenY),
                                         other != nullptr ? other->Position() : eng::Point(),
                                         CBattleSetting::gEtc.mCutZoom * HeightRate(), kCameraSeconds)),
                100),
         createEnd(end, flag, 101)}));
}

void CBattleCut::Initialize_Skill(unsigned side, const char* target, const tCardParamEx& card,
                                  eng::FiniteTimeAction* end, CBattleDelegate*, bool flag) {
    ResetAll();
    const unsigned other = side == 0 ? 1 : 0;
    const tBulletParam* bullet =
        card.mParam != nullptr ? card.BulletEx(tCardParam::kBulletSkill).mParam : nullptr;
    // A buff bullet decides by its own parameters and overrides the target text: to the own side
    // if it is for self, otherwise to the other, also when it has no buff data. For the rest,
    // "player" means the user's side. A skill of side 1 with "player" hits side 1, with "enemy"
    // side 0.
    unsigned targetSide = side;
    if (bullet != nullptr && bullet->Type() == tBulletParam::kTypeBuff) {
        const tBuffParam* buff = bullet->pBuff();
        targetSide = buff != nullptr && buff->IsSelf() ? side : other;
    } else if (target == nullptr || std::string(target) == "player") {
        targetSide = side;
    } else if (std::string(target) == "enemy") {
        targetSide = other;
    } else {
        // The battle passes none, "player" or "enemy" only.
        eng::LogError("skill cut scene: unknown target %s, shown on the own side", target);
    }
    CBattleShip* ship = Ship(targetSide);
    const eng::Size w = Win();
    const eng::Point c = Centre();

    CBCEffect::tDesc cutInDesc = EffectAt(this, side == 1 ? "ef991" : "ef990");
    cutInDesc.mSe = kSeSkillCutIn;
    cutInDesc.mZ = kSkillCutInZ;
    cutInDesc.mCache = true;
    CBCEffectSkill* cutIn = CBCEffectSkill::create(cutInDesc);
    // Gives the cut-in its side and card before the chain is built, so the step has them when it
    // starts.
    cutIn->Initialize2(side, card);
    eng::FiniteTimeAction* camera =
        Tagged(CBCCamera::create(Camera(mScroll, eng::Point(w.width / 2, kTopScreenY),
                                        ship != nullptr ? ship->Position() : eng::Point(),
                                        CBattleSetting::gEtc.mCutZoom * HeightRate(), kCameraSeconds)),
               100);
    eng::FiniteTimeAction* sound = CBCSe::create(kSeSkillStart, false);
    CBattleMap* map = Map();
    // No step of this chain turns the background on again. Initialize_SkillEnd does that, so it
    // has to follow once the skill is over.
    eng::FiniteTimeAction* bgOff = CBCBgShow::create(map, false);
    eng::FiniteTimeAction* sparkleA =
        Particle(map, kMapParticleZ, "pe90_00a", eng::Point(c.x, 0.0f), 1.0f, 0);
    eng::FiniteTimeAction* sparkleB =
        Particle(map, kMapParticleZ, "pe90_00b", eng::Point(c.x, kSkillSparkleY), 1.0f, 0);
    eng::Node* mapNode = MapNode();
    // Measured in the map node's coordinates while building, the same space the effects below are
    // placed in. A missing ship gives an empty box, and so the origin.
    eng::Rect box = ship != nullptr ? ship->CollRect(mapNode) : eng::Rect();
    // A box from (100, 50) with size 200 by 80 gives the centre (200, 90) and the bottom (200,
    // 50). The main effect sits on the centre, the particles build up from the bottom.
    const eng::Point centre(box.getMidX(), box.getMidY());
    const eng::Point bottom(box.getMidX(), box.getMinY());
    // Effects made here hang on the map's node, not on the cut scene, so they share the ship's
    // coordinates and follow the camera. The lambda captures locals by reference and must not
    // outlive this method.
    auto mapEffect = [&](const char* name) {
        CBCEffect::tDesc desc;
        desc.mName = name;
        desc.mParent = mapNode;
        desc.mPosition = centre;
        desc.mScale = kSkillScale;
        desc.mZ = kSkillZ;
        desc.mOwner = this;
        return CBCEffect::create(desc);
    };
    const tSkillResourceParam* resource = bullet != nullptr ? bullet->pSkillResource() : nullptr;
    if (resource != nullptr) {
        // The leading wait holds the particles back for a second while the main effect already
        // plays in the parallel branch.
        std::vector<eng::FiniteTimeAction*> burst = {Wait(kSkillWait)};
        for (int i = 0; i < tSkillResourceParam::kParticles; ++i) {
            const char* name = resource->Particle(i);
            // Unused slots have no name and are skipped, so gaps between filled slots are allowed.
            if (name == nullptr) continue;
            // Raises each particle by half its stated height, which centres it on that height: 120
            // puts it 60 units above the ship's lower edge.
            burst.push_back(Particle(mapNode, kSkillZ, name,
                                     bottom + eng::Point(0.0f, resource->Height(i) / 2), kSkillScale, 0));
        }
        // A resource without an effect name bursts its particles only.
        std::vector<eng::FiniteTimeAction*> strike;
        if (resource->Effect() != nullptr) strike.push_back(mapEffect(resource->Effect()));
        strike.push_back(CCSequenceEx::create(burst));
        // The shadow goes on before the strike and off after it, so both steps must frame the
        // whole parallel group.
        Run(CCSequenceEx::create({cutIn, camera, sound, bgOff, CBCShipShadow::create(ship, true), sparkleA,
                                  sparkleB, CCSpawnEx::create(strike), CBCShipShadow::create(ship, false),
                                  createEnd(end, flag, 101)}));
    } else if (targetSide == side) {
        // Without a resource, a skill on the own side has no shadow and no hit effect: only the
        // cut-in, the camera and the sparkles. A skill on the other ship gets the general effect
        // ef600 below.
        Run(CCSequenceEx::create(
            {cutIn, camera, sound, sparkleA, sparkleB, bgOff, createEnd(end, flag, 101)}));
    } else {
        Run(CCSequenceEx::create({cutIn, camera, sound, bgOff, CBCShipShadow::create(ship, true), sparkleA,
                                  sparkleB, mapEffect("ef600"), CBCShipShadow::create(ship, false),
                                  createEnd(end, flag, 101)}));
    }
}

// Closes what Initialize_Skill leaves open. The shadows are cleared on both ships, because a chain
// stopped halfway never reaches its own shadow-off step. It runs no chain and takes no end action.
void CBattleCut::Initialize_SkillEnd() {
    ResetAll();
    if (CBattleMap* map = Map()) map->ShowBg(true);
    if (mPlayer != nullptr) mPlayer->Shadow(false);
    if (mEnemy != nullptr) mEnemy->Shadow(false);
}

void CBattleCut::Initialize_BattleRare(int, int32_t, const eng::Point& point, eng::FiniteTimeAction* end,
                                       bool flag) {
    ResetAll();
    const eng::Point c = Centre();
    // Remembers the current view before anything moves: the map point under the screen centre and
    // the scale. The last camera step returns to exactly these two values in a tenth of a second.
    const eng::Point back = mScroll != nullptr ? mScroll->toLocal(c) : c;
    const float zoom = mScroll != nullptr ? mScroll->MapScale() : 1.0f;
    CBCEffect::tDesc rare = EffectAt(this, "ef931");
    rare.mSe = kSeRare;
    rare.mCache = true;
    Run(CCSequenceEx::create(
        {Tagged(CBCCamera::create(Camera(mScroll, c, mScroll != nullptr ? mScroll->toLocal(point) : point,
                                         CBattleSetting::gEtc.mRareZoom * HeightRate(), kCameraSeconds)),
                100),
         CBCEffect::create(rare),
         Tagged(CBCCamera::create(Camera(mScroll, c, back, zoom, kRareBackSeconds)), 101),
         createEnd(end, flag, 102)}));
}

// ---- scratch phase ---------------------------------------------------------------------------------

void CBattleCut::Initialize_StartScratch(eng::FiniteTimeAction* end, eng::FiniteTimeAction* tutorial,
                                         bool flag) {
    ResetAll();
    CAppSound::PlayBgm(kBgmScratch, true);
    if (mCockpit != nullptr) mCockpit->Command(kUiPlayer, 0, kFadeSeconds, nullptr, nullptr);
    if (mEnemy != nullptr) mEnemy->Show(false);
    // The step forward starts from home, so the ship is put there before the wipe reveals it.
    if (mPlayer != nullptr) mPlayer->Position(mPlayerHome);
    const eng::Size w = Win();
    if (mScroll != nullptr) {
        mScroll->SetPosScale(eng::Point(w.width / 2, kTopScreenY),
                             mPlayerHome + eng::Point(kOpeningAhead, 0.0f),
                             CBattleSetting::gCutParam.mNormalZoom);
    }
    eng::FiniteTimeAction* uncover = StartedAtOnce(Uncover());
    // Two scenes in one chain: the player's step and banner, then a cover, behind which
    // _StartScratchSub swaps the ships, and an uncover on the enemy. The tutorial step comes
    // before CBCWaitTutorial, and the treasure panel and last banners follow after both.
    Run(CCSequenceEx::create(
        {uncover,
         Tagged(CBCMoveShip::create(mPlayer, mPlayerHome, mPlayerHome + eng::Point(kScratchStep, 0.0f),
                                    kScratchStepSeconds),
                0),
         Effect(this, "ef990_05"), TapWait(0.5f, 0.05f), Cover(), Call(&CBattleCut::_StartScratchSub, 1),
         Uncover(), createEnd(tutorial, flag, -1), CBCWaitTutorial::create(),
         Call(&CBattleCut::ShowIslandTreasure, 2), Effect(this, "ef990_07"), Effect(this, "ef990_13"),
         createEnd(end, flag, -1)}));
}

// Both scratch openings run this between a cover and an uncover, since hiding the player, changing
// the enemy and jumping the camera would otherwise be visible. Without an enemy only the player is
// hidden and the camera stays.
void CBattleCut::_StartScratchSub() {
    if (mPlayer != nullptr) mPlayer->Show(false);
    if (mEnemy == nullptr) return;
    mEnemy->Show(true);
    mEnemy->State(kShipStateScratch, nullptr, false);
    mEnemy->ScratchBG().PreLoad(TSingleton<CBattleDelegate>::mpInstance);
    if (mScroll != nullptr) {
        mScroll->SetPosScaleX(Win().width / 2, mEnemy->Position().x,
                              CBattleSetting::gCutParam.mScratchStartZoom);
    }
}

void CBattleCut::ShowIslandTreasure() {
    if (mCockpit != nullptr) mCockpit->Command(kUiBox, 0, kFadeSeconds, nullptr, nullptr);
}

void CBattleCut::Initialize_StartScratchDouble(eng::FiniteTimeAction* end, eng::FiniteTimeAction* decline,
                                               bool flag) {
    ResetAll();
    // The cover starts now, over whatever the previous scene left on screen; the step below
    // changes the ships once it is the chain's turn.
    eng::FiniteTimeAction* cover = StartedAtOnce(Cover());
    CBCDialog::tDesc desc;
    desc.mType = static_cast<CAppModalUI2::eModalWindowUIType>(kDialogScratchChance);
    desc.mTitle = gBattleScratch_Title;
    desc.mInfo = gBattleScratch_Info;
    desc.mCaptions[0] = gBattleScratch_Btn1;
    desc.mCaptions[1] = gBattleScratch_Btn2;
    // The first button only starts the request and is given no close flag. The dialog is closed by
    // SetClosed in _UseGem_Scratch_Success, so a refused payment can leave it open for another
    // try. The second button runs the caller's own action.
    desc.mActions[0] =
        eng::CallFunc::create(this, static_cast<eng::SEL_CallFunc>(&CBattleCut::_UseGem_Scratch));
    desc.mActions[1] = decline;
    desc.mOwner = this;
    CBCDialog* dialog = CBCDialog::create(desc);
    // Kept so that Reset can finish the dialog early and the network callback can find it.
    // ForgetDialog clears it again.
    mCurrentDialog = dialog;
    Run(CCSequenceEx::create({cover, Call(&CBattleCut::_StartScratchSub, 0), Uncover(),
                              Effect(this, "ef990_06"), TapWait(0.5f, 0.05f), dialog,
                              Effect(this, "ef990_07"), Effect(this, "ef990_13"), createEnd(end, flag, -1)}));
}

void CBattleCut::_UseGem_Scratch() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (scenes == nullptr) return;
    // A local check that spares a request when the gems are clearly short; that case opens the
    // shortage scene instead. The response is still examined in _UseGem_Scratch_Success. In both
    // cases the chance dialog stays the current one.
    if (CGameTool::Data::IsHaveGem(kDoubleScratchGems)) {
        scenes->_State(kDoubleScratchKey,
                       CNetworkSceneBase2::CParam::create(
                           nullptr,
                           eng::CallFunc::create(
                               this, static_cast<eng::SEL_CallFunc>(&CBattleCut::_UseGem_Scratch_Success)),
                           nullptr),
                       true);
    } else {
        scenes->_State(kGemShortageKey, nullptr, true);
    }
}

// Despite its name this also handles refusals and failed requests: it inspects the HTTP status and
// the response itself before it closes the dialog.
void CBattleCut::_UseGem_Scratch_Success() {
    // The cut scene was reset while the request ran: the chance is gone.
    if (mCurrentDialog == nullptr) return;
    CNetworkManager* client = CNetworkManager::mpInstance;
    tResponseData* response = tResponseData::Instance();
    // A missing client counts as a failed request. With a good status, a missing response counts
    // as success, because only a response can carry an error.
    const bool httpOk =
        client != nullptr && client->GetLastHttpStatus() == CNetworkManager::kInitialHttpStatus;
    if (httpOk && (response == nullptr || !response->IsError())) {
        mCurrentDialog->SetClosed();
        return;
    }
    // Refused or failed: nothing was paid, so the chance stays open with the reason shown.
    std::string message = gNetworkText_Error_Http_Text;
    // The server's own message is used only if the request got through; otherwise the general
    // network text set above remains.
    if (httpOk && response != nullptr) {
        response->CreateErrorMessage();
        message = response->mErrorMessage;
    }
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs == nullptr) return;
    // Takes away the error of an earlier try, so repeated failures do not stack windows and
    // mScratchError always refers to the one shown.
    _CloseScratchError(nullptr);
    CAppModalUI2* error = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogError),
                                                 CAppModalUI2::kZorderNormal, true, nullptr);
    if (error == nullptr) return;
    error->SetLabelText(CAppModalUI2::kLabelTitle, gNetworkText_Error_Title);
    error->SetLabelText(CAppModalUI2::kLabel1, message.c_str());
    error->SetButtonText(CAppModalUI2::kButton1, gNetworkText_Button_OK);
    // With the close button disabled, the OK button is the way out, and its delegate runs
    // _CloseScratchError, which also clears the pointer.
    error->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    error->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                              static_cast<eng::SEL_CallFuncO>(&CBattleCut::_CloseScratchError));
    mScratchError = error;
}

// Serves as button callback and as plain helper, so the argument is unused and may be null. The
// pointer is cleared before the window is destroyed, which makes a nested call return at once.
void CBattleCut::_CloseScratchError(eng::Ref*) {
    if (mScratchError == nullptr) return;
    CAppModalUI2* error = mScratchError;
    mScratchError = nullptr;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(error);
}

// Plays just ef990_13, the banner that also closes the two longer scratch openings, for a start
// without their introductions.
void CBattleCut::Initialize_StartScratchCD(eng::FiniteTimeAction* end, bool flag) {
    ResetAll();
    Run(CCSequenceEx::create({Effect(this, "ef990_13"), createEnd(end, flag, -1)}));
}

void CBattleCut::Initialize_EndScratch(eng::FiniteTimeAction* end, bool flag) {
    ResetAll();
    const eng::Point c = Centre();
    // These sparkles hang on the cut scene's own node and their holders stay registered after the
    // chain, until the next ResetAll.
    eng::FiniteTimeAction* a = Particle(this, 0, "pe60_00a", eng::Point(c.x, kSparkleHighY), 1.0f, 0);
    eng::FiniteTimeAction* b = Particle(this, 0, "pe60_00b", eng::Point(c.x, kSparkleHighY), 1.0f, 0);
    eng::FiniteTimeAction* d = Particle(this, 0, "pe60_00c", eng::Point(c.x, kSparkleLowY), 1.0f, 0);
    Run(CCSequenceEx::create(
        {a, b, d, Effect(this, "ef990_09"), TapWait(0.5f, 0.05f), createEnd(end, flag, -1)}));
}

// ---- endings ---------------------------------------------------------------------------------------

void CBattleCut::Initialize_BattleEnd(int result, unsigned index, unsigned enemyCount, unsigned battleCount,
                                      CBattleDelegate* mediator, eng::FiniteTimeAction* end,
                                      bool tutorialLose, bool offerContinue, bool tips, bool flag) {
    ResetAll();
    // The two flags are not opposites. A result that is neither sinks the player's ship without
    // lowering the music, and then takes the steps of the not-lost branch below. Keep the separate
    // tests when adding a result.
    const bool won = result == kResultWon;
    const bool lost = result == kResultLost;
    if (mPlayer != nullptr) mPlayer->State(CBattleShip::kStateGunHide, nullptr, true);
    if (mEnemy != nullptr) mEnemy->State(CBattleShip::kStateGunHide, nullptr, true);

    // Filled only when the enemy has monsters; the chain adds each one only if it exists, so no
    // null entry gets into the list.
    eng::FiniteTimeAction* destroySound = nullptr;
    eng::FiniteTimeAction* destroyWait = nullptr;
    eng::FiniteTimeAction* destroyState = nullptr;
    if (won) {
        CAppSound::FadeOutBgm(kMusicFade);
        CBattleBossCtrl* monsters = EnemyMonsters();
        // With monsters, their erase animation starts first and the ship falls half a second later
        // as a chain step. Without them the ship falls and sounds at once.
        if (monsters != nullptr && monsters->NumMonsters() > 0) {
            monsters->AnimeErase();
            destroySound = CBCSe::create(kSeDestroy, false);
            destroyWait = Wait(kDestroyWait);
            destroyState = CBCBattleShipState::create(mEnemy, kShipStateFall, false, nullptr);
        } else {
            if (mEnemy != nullptr) mEnemy->State(kShipStateFall, nullptr, false);
            CData::PlaySE(kSeDestroy, false);
        }
        // 0 means this round has no treasure box, and nothing flies to the cockpit.
        const int32_t box = CGameTool::BattleData::RoundBox(static_cast<int>(index));
        if (box != 0) {
            // The caller may leave the mediator out; the global one then stands in.
            if (mediator == nullptr) mediator = TSingleton<CBattleDelegate>::mpInstance;
            if (mediator != nullptr && mEnemy != nullptr) {
                // The drop flies in screen space to the cockpit, so it starts from the gun in world space.
                CBattleResource* resource = mediator->Resource();
                mediator->ScratchItem(mEnemy->GunHeadW(), CBattleDelegate::kScratchBox,
                                      resource != nullptr ? resource->pTBox(box) : nullptr, 0.0f);
            } else {
                eng::LogError("battle end: no mediator for the treasure box %d", box);
            }
        }
    } else {
        if (lost) CAppSound::VolumeBGM(kLostVolume);
        if (mPlayer != nullptr) mPlayer->State(kShipStateFall, nullptr, false);
    }

    const eng::Point c = Centre();
    const float maxZoom = mScroll != nullptr ? mScroll->maxScale() : 1.0f;
    // Aims halfway between the two homes, at the height of the player's gun. The player may have
    // begun to fall already, so across the screen the homes are used and not the ships.
    eng::FiniteTimeAction* view =
        Tagged(CBCCamera::create(Camera(mScroll, c,
                                        eng::Point((mPlayerHome.x + mEnemyHome.x) / 2, GunHead(mPlayer).y),
                                        maxZoom, kEndCameraSeconds)),
               100);

    // The index counts from 0: with three enemies, index 2 gives 3 >= 3 and is the last. Adding on
    // the left avoids enemyCount - 1, which would wrap for an unsigned count of 0.
    const bool final = index + 1 >= enemyCount;
    std::vector<eng::FiniteTimeAction*> steps = {view};
    if (destroySound != nullptr) steps.push_back(destroySound);
    if (won) steps.push_back(CBCSe::create(kBgmVictory, false));
    if (destroyWait != nullptr) steps.push_back(destroyWait);
    if (destroyState != nullptr) steps.push_back(destroyState);
    if (!lost) {
        if (final) {
            steps.push_back(Particle(this, 0, "pe60_00a", eng::Point(c.x, kSparkleHighY), 1.0f, 0));
            steps.push_back(Particle(this, 0, "pe60_00b", eng::Point(c.x, kSparkleHighY), 1.0f, 0));
            steps.push_back(Particle(this, 0, "pe60_00c", eng::Point(c.x, kSparkleLowY), 1.0f, 0));
            steps.push_back(Effect(this, "ef990_02"));
            steps.push_back(CBCWaitTips::create());
        } else {
            CBCEffect::tDesc next = EffectAt(this, "ef990_12");
            next.mCache = true;
            steps.push_back(CBCEffect::create(next));
        }
    } else {
        steps.push_back(Effect(this, "ef990_03"));
        // The tutorial's revival comes before the continue offer: if both are set, only the dialog
        // is shown.
        if (tutorialLose) {
            CBCDialog::tDesc desc;
            desc.mType = static_cast<CAppModalUI2::eModalWindowUIType>(kDialogTutorialLose);
            desc.mTitle = gBattleTutorialLose_Title;
            desc.mInfo = gBattleTutorialLose_Info;
            desc.mCaptions[0] = gBattleTutorialLose_Btn1;
            // The single button carries no action; it just closes the dialog.
            desc.mCloseOn[0] = true;
            desc.mOwner = this;
            CBCDialog* dialog = CBCDialog::create(desc);
            mCurrentDialog = dialog;
            steps.push_back(dialog);
        } else if (offerContinue) {
            steps.push_back(Tagged(Ui(mCockpit, kUiContinue, 0, 0.5f), 101));
            steps.push_back(CBCBarrier::create());
        }
    }
    // The continue panel uses tag 101, so the end step moves on to 102 in that case only.
    const bool continueOffered = lost && !tutorialLose && offerContinue;
    // A defeat gets no cover here. Otherwise it is left out only for the last enemy when
    // battleCount equals enemyCount: with both at 3, index 2 stays uncovered and index 1 is
    // covered.
    if (!lost && !(final && battleCount == enemyCount)) steps.push_back(Cover());
    // Placed after the cover, so the tips come up on top of it, and the short wait separates them
    // from the caller's end.
    if (tips) {
        steps.push_back(Call(&CBattleCut::CreateTips, -1));
        steps.push_back(Wait(kTipsWait));
    }
    steps.push_back(createEnd(end, flag, continueOffered ? 102 : 101));
    Run(CCSequenceEx::create(steps));
}

// Supplies the cover that Initialize_BattleEnd leaves out on defeat; the end then runs with the
// screen covered.
void CBattleCut::Initialize_LoseEnd(eng::FiniteTimeAction* end, bool flag) {
    ResetAll();
    Run(CCSequenceEx::create({Cover(), createEnd(end, flag, -1)}));
}

// The first action runs between cover and uncover, so the battle can be put back out of sight; the
// second runs once the view is open again.
void CBattleCut::Initialize_Continue(eng::FiniteTimeAction* end1, eng::FiniteTimeAction* end2, bool flag) {
    ResetAll();
    // Without a first end the list stops after the cover.
    Run(CCSequenceEx::create({Cover(), createEnd(end1, flag, -1), Uncover(), createEnd(end2, flag, -1)}));
}

void CBattleCut::Initialize_Tutorial(int n, eng::FiniteTimeAction* end) {
    ResetAll();
    // The tutorial scene is requested immediately, before the chain starts with its CBCTutorialEnd
    // step. Without a scene manager nothing is opened, but the chain with the caller's end is
    // still run.
    if (CSceneManager* scenes = CSceneManager::mpInstance) {
        scenes->_State(kTutorialKey, CTutorial::CTutorialParam::create(n, true), true);
    }
    Run(CCSequenceEx::create({CBCTutorialEnd::create(), createEnd(end, false, -1)}));
}
