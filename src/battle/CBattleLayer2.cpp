// The battle layer's life: what the constructor clears, the fourteen steps that build a battle, the ship
// slots of the player and of the ring of enemy waves, placing the two ships for a wave, the part of the
// per-frame update that every state shares, and the tear-down that runs once when the battle ends.
#include "battle/CBattleLayer2.h"

#include <algorithm>

#include "app/CAppMultiTouchOff.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CGameTool.h"
#include "battle/CBattleBom.h"
#include "battle/CBattleCalc.h"
#include "battle/CBattleCockpit0.h"
#include "battle/CBattleCut.h"
#include "battle/CBattleMap.h"
#include "battle/CBattleSetting.h"
#include "battle/CBattleShip.h"
#include "bridge/CRec.h"
#include "data/tFriendListData.h"
#include "data/tQuestGameData.h"
#include "data/tQuestParam.h"
#include "effect/CEffectManager.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

CBattleLayer2* CBattleLayer2::gInstance = nullptr;

namespace {

constexpr const char* kLogTag = "CBattleLayer2";
// The battle's own sprite frames, loaded at the start.
constexpr const char* kSpriteFrames = "parts/mn000c_001c.plist";
constexpr const char* kMenuChannel = "btl_menu";
// The music fades over this long when the battle starts and ends, seconds.
constexpr float kMusicFadeSeconds = 0.5f;
// The first state, two updates after Initialize.
constexpr int kFirstState = 2;
constexpr unsigned kFirstStateDelay = 2;
// Ship states of the set-up: shown once to build, then re-terminated and hidden.
constexpr int kShipStateBuild = 11;
// z orders of the children.
constexpr int kZMap = 0;
constexpr int kZCockpit = 100;
constexpr int kZCut = 100;
constexpr int kZAI = 0;
// Scratch items: z order and capacity; node container capacity; combo z order and digits.
constexpr int kScratchItemZ = 0;
constexpr unsigned kScratchItemCount = 200;
constexpr size_t kContainerCapacity = 20;
constexpr int kComboZ = 111;
constexpr unsigned kComboCount = 5;
// Where the bullet preview stands beside the gun, map units.
const eng::Point kBulletViewOffset(50.0f, 0.0f);
// Camera set-up: home zoom and the (unused) second value, and the room past each ship's hull.
constexpr float kCameraHomeZoom = 3.0f;
constexpr float kCameraUnused = 3.0f;
constexpr float kCameraOuterRoom = 300.0f;
constexpr unsigned kEnemyTypeFriendship = 5;
constexpr unsigned kEnemyTypeDuel = 8;
constexpr int kAllCards = 6;

unsigned FirstEnemyType(const tQuestParam* quest) {
    const tEnemyParam* first = quest ? quest->pEnemy(0) : nullptr;
    return first ? first->Type() : 0;
}

// The attack interval of a card: its first battle byte, at least 1.
int AttackInterval(const tCardParamEx& card) {
    return std::max<int>(card.mBattleA, 1);
}

}  // namespace

// Ship slots -------------------------------------------------------------------------------------------

void CBattleLayer2::tShipSlot::Clear() {
    mCreate.Clear();
    mBattleCards.Clear();
    mUsedMask = 0;
    mAllMask = 0;
    mTurnCount = -1;
    mSelected = 0;
    mCardCount8 = 0;
    mSkillCard = -1;
    std::fill(std::begin(mSkillFull), std::end(mSkillFull), 0);
    std::fill(std::begin(mSkillLeft), std::end(mSkillLeft), 0);
    mCardCount = 0;
    mShip = nullptr;
    mBomA.reset();
    mBomB.reset();
    mSide = 0;
    mChainRate = 0.0f;
}

CBattleLayer2::tShipSlot& CBattleLayer2::EnemySlot() {
    const int wave = std::max(mWaveIndex, 0);
    return EnemyRing(wave % kEnemySlots);
}

bool CBattleLayer2::IsDuel() const {
    return FirstEnemyType(mQuest) == kEnemyTypeDuel;
}

bool CBattleLayer2::IsFriendship() const {
    const unsigned type = FirstEnemyType(mQuest);
    return type == kEnemyTypeFriendship || type == kEnemyTypeDuel;
}

void CBattleLayer2::FillSlot(tShipSlot& slot, const tShipCreate& made, int side) {
    slot.mCreate = made;
    slot.mBattleCards = made.mCards;
    const size_t count = std::min<size_t>(made.mCards.Num(), kAllCards);
    for (size_t i = 0; i < count; ++i) {
        slot.mSkillFull[i] = slot.mSkillLeft[i] = made.mCards[i].SkillTurn();
    }
    slot.mSide = side;
    slot.mBomA = std::make_unique<CBattleBomCtrl>();
    slot.mBomA->Initialize(nullptr, std::make_unique<CBattleBomUtil>());
    slot.mBomB = std::make_unique<CBattleBomCtrl>();
    slot.mBomB->Initialize(nullptr, std::make_unique<CBattleBomUtil>());
    slot.mCardCount = static_cast<int32_t>(count);
    slot.mCardCount8 = static_cast<int8_t>(count);
    slot.mAllMask = CAppTool::FillMask(kAllCards);
    slot.mUsedMask = CBattleCockpit0::NumBulletMask(static_cast<unsigned>(count));
    slot.mSelected = 0;
    slot.mChainRate = made.mChainRate;
}

void CBattleLayer2::RegistSlot(tShipSlot& slot, const tShipCreate& made, int side) {
    tShipCreate record = made;
    slot.mShip = dynamic_cast<CBattleShip*>(CBattleShipFactoryMethod::Create("normal", &record));
    if (!slot.mShip)
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the ship of side %d could not be made", side);
    FillSlot(slot, made, side);
    if (CBattleShip* ship = slot.mShip) {
        // Shown once in its build state so that its parts are laid out, then put away until its wave.
        ship->State(kShipStateBuild, nullptr, false);
        ship->Show(true);
        slot.mBomA->ReleaseAll();
        ship->ReTerminate();
        ship->Show(false);
    }
}

void CBattleLayer2::MakeEnemySlot(int ring, const tQuestParam* quest, int wave, int rank) {
    tShipSlot& slot = EnemyRing(ring);
    ReleaseSlot(slot);
    slot.Clear();
    const eng::Point centre = CBattleCalc::CalcMapCenter(mMap ? mMap->pWorldNode() : nullptr);
    RegistSlot(slot, tShipCreate::CreateEnemyParam(mMap ? mMap->pNode() : nullptr, centre, quest, wave, rank),
               1);
}

void CBattleLayer2::ReleaseSlot(tShipSlot& slot) {
    if (slot.mBomA) slot.mBomA->ReleaseAll();
    if (slot.mBomB) slot.mBomB->ReleaseAll();
    slot.mBomA.reset();
    slot.mBomB.reset();
    if (CBattleShip* ship = slot.mShip) {
        slot.mShip = nullptr;
        ship->Terminate();
        ship->removeFromParentAndCleanup(true);
    }
}

// Life ------------------------------------------------------------------------------------------------

CBattleLayer2* CBattleLayer2::create() {
    auto* layer = new CBattleLayer2();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CBattleLayer2::CBattleLayer2() {
    // The pull tuning's fourth to seventh values (p, q, r, t): p + (t - r)(q - p) / (1 - r).
    const tBattleGunPullParam& pull = tBattleGunPullParam::gParam;
    mMaxPull = pull.mMinLength + (pull.mMaxStrength - pull.mMinStrength) *
                                     (pull.mMaxLength - pull.mMinLength) / (1.0f - pull.mMinStrength);
    for (tShipSlot& slot : mSlots) slot.Clear();
    gInstance = this;
}

CBattleLayer2::~CBattleLayer2() {
    // A layer dropped without Terminate (its scene never built it fully) still gives everything back.
    if (gInstance == this) Terminate();
}

bool CBattleLayer2::Initialize(const char* questId, int rank) {
    // 1. Touch, music and the battle record.
    setTouchMode(TouchMode::OneByOne);
    CAppTool::SingleTouchModeOnce(true);
    CAppSound::FadeOutBgm(kMusicFadeSeconds);
    mRank = rank;
    mPendingTutorial = -1;
    CGameTool::BattleData::Begin();
    mRapid = false;

    // 2. Every effect of the battle carries the battle's tag.
    CEffectManager* effects = CEffectManager::mpInstance;
    if (effects) {
        effects->RemoveAllTag(kEffectTag);
        mSavedEffectTag = effects->mTag;
        effects->mTag = kEffectTag;
    }
    if (!eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kSpriteFrames)) {
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "sprite frames %s missing", kSpriteFrames);
    }

    // 3. The quest and its waves.
    mQuest = tQuestParam::Find(questId);
    if (!mQuest) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "quest %s not found; no battle is built",
                       questId ? questId : "(null)");
        return false;
    }
    mQuestId = mQuest->Id();
    mScratchDone = 0;
    mNumWaves = static_cast<int32_t>(mQuest->NumBattle());
    mNumEnemies = static_cast<int32_t>(mQuest->NumEnemy());
    const tQuestGameData* session = tQuestGameData::Instance();
    // Without a scratch phase to grant, a last island wave is not fought.
    if (!session || session->ScratchAllowance() <= 0) mNumWaves = mNumEnemies;

    // 4. Map, effect layers and shell.
    mMap = CBattleMap::create(mQuest->MapId());
    if (!mMap) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "map %s could not be made", mQuest->MapId());
        return false;
    }
    addChild(mMap, kZMap);
    CBattleResource::RegistSSpCommon(mQuest->MapId());
    if (effects) {
        mSavedEffectBase = effects->GetNode(CEffectManager::kNodeTypeBase);
        effects->RegistNode(CEffectManager::kNodeTypeBase, this);
        effects->RegistNode(CEffectManager::kNodeTypeMap, mMap->pNode());
    }
    mShell.Initialize(1.0f);
    // The mediator is there before the ships: their monsters find their cards through it as they are
    // made. It is initialised once its parts exist (9).
    mDelegate = std::make_unique<CBattleDelegate>();

    // 5. The player's slot.
    eng::Node* mapNode = mMap->pNode();
    const eng::Point centre = CBattleCalc::CalcMapCenter(mMap->pWorldNode());
    tShipSlot& player = PlayerSlot();
    RegistSlot(player, tShipCreate::CreatePlayerParam(mapNode, centre, mQuest), 0);
    CBattleResource::RegistSSpCard(
        std::vector<tCardParamEx>(player.mBattleCards.begin(), player.mBattleCards.end()));

    // 6. The first ring of enemy slots.
    const int firstRing = std::min(mNumWaves, kEnemySlots);
    for (int i = 0; i < firstRing; ++i) {
        RegistSlot(EnemyRing(i), tShipCreate::CreateEnemyParam(mapNode, centre, mQuest, i, rank), 1);
    }

    // 7. UI delegate and cockpit.
    mUIDelegate = std::make_unique<CBattleUIDelegateEx>(this);
    // The cockpit autoreleases itself in its Initialize.
    mCockpit = new CBattleCockpit0();
    tFriendListOne helper;
    if (session && !session->mHelperId.empty()) {
        if (const tFriendListData* friends = tFriendListData::Instance()) {
            for (const tFriendListOne& entry : friends->mHelperList) {
                if (entry.mUserId == session->mHelperId) {
                    helper = entry;
                    break;
                }
            }
        }
    }
    tShipSlot& enemy = EnemyRing(0);
    mCockpit->Initialize(player.mBattleCards, enemy.mBattleCards, &player.mCreate.mEnemy,
                         &enemy.mCreate.mEnemy, mUIDelegate.get(), helper);
    addChild(mCockpit, kZCockpit);
    mCockpit->Round(static_cast<unsigned>(std::max(mWaveIndex, 0)), static_cast<unsigned>(mNumEnemies));
    for (int i = 0; i < player.mCardCount; ++i)
        mCockpit->Skill(static_cast<unsigned>(i), player.mSkillLeft[i]);

    // 8. Friendship battles use their rival once; the cockpit's menu talks through the notification.
    if (FirstEnemyType(mQuest) == kEnemyTypeFriendship) {
        if (tFriendListData* friends = tFriendListData::Instance()) friends->ClearRaivalData();
    }
    eng::NotificationCenter::instance().addObserver(
        this, eng::CallFuncOSelector(&CBattleLayer2::MenuOvserver), kMenuChannel, nullptr);

    // 9. Cut scenes and the mediator.
    mCut = CBattleCut::create();
    if (mCut) addChild(mCut, kZCut);
    mDelegate->Initialize(mMap, &mScroll, &mShell, mCockpit, &mSpeed, &mResource, &mScratchItem, &mCombo,
                          mCut, &mContainer, mQuest);
    ResetLengthTo(false);

    // 10. The battle's helpers.
    mResource.Initialize(mapNode);
    mScratchItem.Initialize(this, kScratchItemZ, kScratchItemCount);
    mContainer.Initialize(kContainerCapacity);
    mCombo.Initialize(mapNode, kComboZ, kComboCount);
    mBulletLine.InitializeLine(mapNode);
    mBulletView.Initialize(mapNode, kBulletViewOffset);
    mScratchState.Initialize(this, CBattleSetting::gEtc.mScratchTime);
    mPullEffect.Initialize(this);
    mPullEffectShown = false;
    mCutScratchItem = false;

    // 11. The pull character shows the shooter's selected card.
    const unsigned selected = mCockpit->GetBullet(0);
    tShipSlot& shooter = ShooterSlot();
    const nElement targetElement =
        TargetSlot().mCreate.mEnemy.mParam ? TargetSlot().mCreate.mEnemy.mParam->Element() : kElementNone;
    mPullCharacter.Initialize(this, selected, shooter.mBattleCards[selected], targetElement);
    mPullCharacter.SetBulletChara(0, shooter.mBattleCards[0]);

    // 12. The enemy's brain.
    mAI = CBattleAIx::create(this);
    if (mAI) addChild(mAI, kZAI);

    // 13. The cockpit's bullet rows.
    mCockpit->SetBullet(0, 0, player.mUsedMask, false);
    player.mTurnCount = 0;
    mCockpit->SetFireBullet(0, player.mBattleCards[0], true);
    mCockpit->SetTurnText(0, 0);
    enemy.mSelected = 0;
    enemy.mTurnCount = static_cast<int16_t>(AttackInterval(enemy.mBattleCards[0]));
    mCockpit->SetBullet(1, 0, enemy.mUsedMask, false);
    mCockpit->SetFireBullet(1, enemy.mBattleCards[0], true);
    mCockpit->SetTurnText(1, enemy.mTurnCount);

    // 14. Go.
    scheduleUpdate();
    if (IsDuel())
        mDuelFirst = CAppTool::RandRate100i(static_cast<int>(CBattleSetting::gEtc.mStartChance)) ? 1 : 0;
    StateA(kFirstState, kFirstStateDelay);
    // Made autoreleased by create; the extra reference keeps the battle until Terminate drops it.
    retain();
    mHeld = true;
    return true;
}

void CBattleLayer2::Terminate() {
    if (gInstance == nullptr) return;
    CAppTool::SingleTouchModeOnce(false);
    CAppMultiTouchOff::Set(CAppMultiTouchOff::kFlagCamera, true);
    CAppMultiTouchOff::Set(CAppMultiTouchOff::kFlagAim, false);
    CAppSound::FadeOutBgm(kMusicFadeSeconds);
    // The defenders' icon flashes prepared for a scratch phase are tagged battle effects: their sets
    // let go of them first, or a phase that never ran (a declined second chance) leaves the sets
    // pointing at effects the tag removed.
    for (tShipSlot& slot : mSlots)
        if (slot.mShip) slot.mShip->ScratchBG().TerminatePreLoad();
    CEffectManager* effects = CEffectManager::mpInstance;
    if (effects) {
        effects->RemoveAllTag(kEffectTag);
        effects->mTag = mSavedEffectTag;
    }
    mContainer.Terminate();
    mCombo.Terminate();
    mScratchItem.Terminate();
    mResource.Terminate();
    mShell.Terminate();
    mWeakEffect.Terminate();
    CloseSkillWindow();
    CAppMultiTouchOff::Set(CAppMultiTouchOff::kFlagBattleDialog, false);
    eng::NotificationCenter::instance().removeObserver(this, kMenuChannel);
    gInstance = nullptr;
    unscheduleUpdate();
    if (mAI) {
        mAI->stopAllActions();
        mAI->removeFromParentAndCleanup(true);
        mAI = nullptr;
    }
    if (mCut) {
        mCut->Terminate();
        mCut->removeFromParentAndCleanup(true);
        mCut = nullptr;
    }
    mPullEffect.Terminate();
    mPullCharacter.Terminate();
    mScratchState.Terminate();
    mBulletView.Terminate();
    mBulletLine.Terminate();
    // The mediator's singleton goes first, so nothing reaches a half-destroyed mediator.
    if (mDelegate && TSingleton<CBattleDelegate>::mpInstance == mDelegate.get()) {
        TSingleton<CBattleDelegate>::mpInstance = nullptr;
    }
    mDelegate.reset();
    if (mCockpit) {
        mCockpit->Terminate();
        mCockpit->removeFromParentAndCleanup(true);
        mCockpit = nullptr;
    }
    mUIDelegate.reset();
    for (tShipSlot& slot : mSlots) {
        if (slot.mBomA) slot.mBomA->ReleaseAll();
        if (slot.mBomB) slot.mBomB->ReleaseAll();
    }
    for (tShipSlot& slot : mSlots) ReleaseSlot(slot);
    if (mMap) {
        mMap->Terminate();
        mMap->removeFromParentAndCleanup(true);
        mMap = nullptr;
    }
    if (effects) {
        effects->RegistNode(CEffectManager::kNodeTypeBase, mSavedEffectBase);
        effects->RegistNode(CEffectManager::kNodeTypeMap, nullptr);
    }
    CBattleResource::TerminateSSp();
    CAppSound::VolumeBGM(1.0f);
    if (mHeld) {
        mHeld = false;
        release();
    }
}

void CBattleLayer2::ResetLengthTo(bool /*unused*/) {
    tShipSlot& player = PlayerSlot();
    tShipSlot& enemy = EnemySlot();
    if (!mMap || !player.mShip || !enemy.mShip) return;
    eng::Node* mapNode = mMap->pNode();
    const eng::Point centre = CBattleCalc::CalcMapCenter(mMap->pWorldNode());
    const tEnemyParam* row = enemy.mCreate.mEnemy.mParam;
    const float distance = static_cast<float>(static_cast<int16_t>(row ? row->Distance() : 0));
    player.mShip->Position(centre + tShipCreate::CalcPosition(true, distance));
    enemy.mShip->Position(centre + tShipCreate::CalcPosition(false, distance));

    const eng::Point playerGun = mScroll.toLocal(player.mShip->GunHeadW());
    const eng::Point enemyGun = mScroll.toLocal(enemy.mShip->GunHeadW());
    const eng::Rect playerHull = player.mShip->CollRect(mapNode);
    const eng::Rect enemyHull = enemy.mShip->CollRect(mapNode);
    const float left = playerGun.x - playerHull.getMinX() + kCameraOuterRoom;
    const float right = enemyHull.getMaxX() - enemyGun.x + kCameraOuterRoom;
    const eng::Size window = eng::Director::instance().getWinSize();
    const eng::Point screenCentre(window.width / 2.0f, window.height / 2.0f);
    mScroll.Initialize(mMap, CBattleSetting::gEtc.CameraLookatCanonW(), playerGun, screenCentre, enemyGun,
                       kCameraHomeZoom, kCameraUnused, left, right,
                       CBattleCalc::ShipHeightToScaleRate(player.mShip->Height(), enemy.mShip->Height()));
    if (mCut) mCut->Initialize(mapNode, player.mShip, enemy.mShip, &mScroll, mCockpit);
}

void CBattleLayer2::update(float dt) {
    // 1. Housekeeping of every frame.
    mContainer.Update();
    mSpeed.Progress();
    // 2. An overlay left over from a recording that stopped goes.
    if (CRecST* rec = CRecST::mpInstance) {
        if (!rec->isRec() && rec->GetOverlay()) rec->recCancel();
    }
    // 3. A delayed state waits out its frames, then runs in place of the rest of the frame.
    if (mPendingState != kStateNone) {
        if (--mPendingFrames > 0) return;
        const int state = mPendingState;
        mPendingState = kStateNone;
        mPendingFrames = 0;
        StateA(state, 0);
        return;
    }
    // 4. The settings' debug hook, cockpit, map, then the state's own work.
    CBattleSetting::DebugUpdate();
    if (mCockpit) mCockpit->Update(dt);
    if (mMap) mMap->Update(dt);
    UpdateState(dt);
    // 5. Bombs of every side, the target's hits, and the fresh-state counter.
    for (tShipSlot& slot : mSlots) {
        if (slot.mBomA) slot.mBomA->Update();
        if (slot.mBomB) slot.mBomB->Update();
    }
    if (gInstance != this) return;
    tShipSlot& target = TargetSlot();
    if (target.mShip && target.mShip->UpdateHitted()) {
        int index = 0;
        target.mShip->ScratchCheck(mDelegate.get(), &index);
    }
    mFresh = 0;
}
