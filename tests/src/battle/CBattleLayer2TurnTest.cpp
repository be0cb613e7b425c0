// The turn machine over a real battle: the start cut into the first wave, the player's aiming, a tap on
// the gun that must not fire, the menu switching touch while aiming, and a drag released into a shot
// that hands the turn to the enemy.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BattleLayerFixture.h"
#include "CutSceneFixture.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "battle/CBattleCockpit0.h"
#include "battle/CBattleLayer2.h"
#include "battle/CBattleShip.h"
#include "battle/CBattleShipPoint.h"
#include "battle/IBattleShipParts.h"
#include "data/CUserData.h"
#include "data/tBattleTemp.h"
#include "effect/CEffectManager.h"
#include "engine/base/Value.h"
#include "menu/common/CMenuCommon.h"
#include "ui/CStandInScreen.h"
#include "ui/common/CUIGlobalMenu.h"
#include "ui/common/CUIPlayerStatus.h"

namespace {

using cut_test::LoadRows;

using battle_layer_test::BattleLayerFixture;

class BattleTurnTest : public BattleLayerFixture {
protected:
    // Steps frames until the layer is in `state` (and the side, when given), recording each new state.
    bool StepUntilState(int state, int side, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (mLayer->nState == state && (side < -1 || mLayer->mTurnSide == side)) return true;
            mApp->StepFrames(1);
            if (mSeen.empty() || mSeen.back() != mLayer->nState) mSeen.push_back(mLayer->nState);
        }
        return mLayer->nState == state;
    }
    eng::Point GunOnScreen() {
        CBattleShip* ship = mLayer->PlayerSlot().mShip;
        return ship != nullptr ? mLayer->convertToNodeSpace(ship->GunHeadW()) : eng::Point();
    }
    std::vector<int> mSeen;
};

// Frames the start and wave cuts may take at 60 a second.
constexpr int kCutFrames = 1200;

TEST_F(BattleTurnTest, TheStartCutLeadsIntoThePlayersAim) {
    ASSERT_NE(Build("qu9001"), nullptr);
    ASSERT_TRUE(StepUntilState(5, 0, kCutFrames)) << "state " << mLayer->nState;
    EXPECT_EQ(mLayer->mWaveIndex, 0);
    EXPECT_TRUE(mLayer->isTouchEnabled());
    // Battle start, then the wave, each behind its cut (state 0), before the turn.
    std::vector<int> tail;
    for (int s : mSeen)
        if (s == 0 || s == 5) tail.push_back(s);
    ASSERT_FALSE(tail.empty());
    EXPECT_EQ(tail.back(), 5);
    EXPECT_EQ(mLayer->mTurnCount, 1);
    // Both ships stand on the sea for the player's first aim: the player's own and the wave's enemy.
    EXPECT_TRUE(mLayer->PlayerSlot().mShip->IsShow());
    EXPECT_TRUE(mLayer->EnemySlot().mShip->IsShow());
}

TEST_F(BattleTurnTest, ATapOnTheGunNeverFiresAndTheMenuHoldsTouchOff) {
    ASSERT_NE(Build("qu9001"), nullptr);
    ASSERT_TRUE(StepUntilState(5, 0, kCutFrames)) << "state " << mLayer->nState;
    // Let the camera settle on the cannon so that a drag may begin.
    mApp->StepFrames(60);
    const eng::Point gun = GunOnScreen();
    mLayer->xtTouchesBegan(gun);
    if (mLayer->nState == 6) {
        mLayer->xtTouchesEnded(gun);
        EXPECT_EQ(mLayer->nState, 7) << "a tap without a move is cancelled";
        EXPECT_FALSE(mLayer->Shell().IsPlay());
        ASSERT_TRUE(StepUntilState(5, 0, 240));
    } else {
        ADD_FAILURE() << "the drag did not begin at the gun, state " << mLayer->nState;
    }
    mLayer->MenuOvserver(eng::String::create("menuOpen"));
    EXPECT_FALSE(mLayer->isTouchEnabled());
    mApp->StepFrames(5);
    EXPECT_FALSE(mLayer->isTouchEnabled());
    mLayer->MenuOvserver(eng::String::create("menuClose"));
    EXPECT_TRUE(mLayer->isTouchEnabled());
}

TEST_F(BattleTurnTest, ADragReleasedAtAValidAngleFires) {
    ASSERT_NE(Build("qu9001"), nullptr);
    ASSERT_TRUE(StepUntilState(5, 0, kCutFrames)) << "state " << mLayer->nState;
    mApp->StepFrames(60);
    const eng::Point gun = GunOnScreen();
    mLayer->xtTouchesBegan(gun);
    ASSERT_EQ(mLayer->nState, 6);
    // Back and down from the gun: the shot goes up and forwards.
    for (int i = 1; i <= 10; ++i) mLayer->xtTouchesMoved(gun + eng::Point(-12.0f * i, -8.0f * i));
    EXPECT_EQ(mLayer->nState, 6);
    mLayer->xtTouchesEnded(gun + eng::Point(-120.0f, -80.0f));
    EXPECT_EQ(mLayer->nState, 10);
    // The fixture's card has no bullet record, so the shot lands at once: damage, turn end, and the
    // enemy's turn follows (the ordinary quest's chain rate is 0, so sides alternate).
    bool enemyTurn = false;
    for (int i = 0; i < kCutFrames && !enemyTurn; ++i) {
        mApp->StepFrames(1);
        enemyTurn = mLayer->mTurnSide == 1;
    }
    EXPECT_TRUE(enemyTurn) << "state " << mLayer->nState;
    EXPECT_EQ(mLayer->PlayerSlot().mUsedMask & 1u, 1u) << "the fired card is marked used";
}

TEST_F(BattleTurnTest, ContinueReadiesEverySkillAndRestartsTheVolley) {
    ASSERT_NE(Build("qu9001"), nullptr);
    ASSERT_TRUE(StepUntilState(5, 0, kCutFrames)) << "state " << mLayer->nState;
    CBattleLayer2::tShipSlot& player = mLayer->PlayerSlot();
    for (int32_t& left : player.mSkillLeft) left = 3;
    player.mSelected = 2;
    player.mUsedMask |= 0x3;
    tBattleTemp::Instance()->mIsContinue = 0;
    mLayer->MenuOvserver(eng::String::create("continue"));
    EXPECT_EQ(mLayer->nState, 0) << "the continue cut plays first";
    EXPECT_FALSE(mLayer->isTouchEnabled());
    EXPECT_EQ(tBattleTemp::Instance()->mIsContinue, 1);
    ASSERT_TRUE(StepUntilState(5, 0, kCutFrames)) << "state " << mLayer->nState;
    for (int32_t left : player.mSkillLeft) EXPECT_EQ(left, 0);
    EXPECT_EQ(player.mSelected, 0);
    EXPECT_EQ(player.mUsedMask, CBattleCockpit0::NumBulletMask(static_cast<unsigned>(player.mCardCount)));
    EXPECT_TRUE(player.mShip->IsShow());
}

TEST_F(BattleTurnTest, AWonWaveLeadsIntoTheNextWaveWithTheBombsCarriedOver) {
    ASSERT_NE(Build("qu9002"), nullptr);
    ASSERT_TRUE(StepUntilState(5, 0, kCutFrames)) << "state " << mLayer->nState;
    mApp->StepFrames(60);
    // The enemy is as good as sunk: the player's turn end wins the wave.
    mLayer->EnemySlot().mShip->Record().mHp = 0;
    CBattleBomCtrl* planted = mLayer->EnemySlot().mBomA.get();
    ASSERT_NE(planted, nullptr);
    const eng::Point gun = GunOnScreen();
    mLayer->xtTouchesBegan(gun);
    ASSERT_EQ(mLayer->nState, 6);
    for (int i = 1; i <= 10; ++i) mLayer->xtTouchesMoved(gun + eng::Point(-12.0f * i, -8.0f * i));
    mLayer->xtTouchesEnded(gun + eng::Point(-120.0f, -80.0f));
    ASSERT_EQ(mLayer->nState, 10);
    bool nextWave = false;
    for (int i = 0; i < 3 * kCutFrames && !nextWave; ++i) {
        mApp->StepFrames(1);
        if (mSeen.empty() || mSeen.back() != mLayer->nState) mSeen.push_back(mLayer->nState);
        nextWave = mLayer->mWaveIndex == 1 && mLayer->nState == 5;
    }
    std::string trail;
    for (int st : mSeen) trail += std::to_string(st) + " ";
    ASSERT_TRUE(nextWave) << "states " << trail << " wave " << mLayer->mWaveIndex;
    EXPECT_EQ(mLayer->EnemySlot().mBomA.get(), planted)
        << "the bombs planted on the enemy go on to the next one";
    EXPECT_FALSE(mLayer->EnemyRing(0).mShip->IsShow());
    EXPECT_TRUE(mLayer->EnemySlot().mShip->IsShow());
    // The new enemy's hull has its coating, so the player's shots can sink it as they did the first.
    CBattleShip* next = mLayer->EnemySlot().mShip;
    EXPECT_TRUE(next->IsScratchReady());
    EXPECT_GT(next->MaxArea(), 0u);
    EXPECT_FLOAT_EQ(next->AreaRate(), 1.0f);
}

TEST_F(BattleTurnTest, WeakPointMarkersShowOnlyWhileThePlayerAims) {
    // en9011's hull has two weak points under its coating.
    ASSERT_NE(Build("qu9012"), nullptr);
    ASSERT_TRUE(StepUntilState(5, 0, kCutFrames)) << "state " << mLayer->nState;
    EXPECT_EQ(mLayer->mWeakEffect.Effects().Size(), 2u);
    // The markers follow the hull: a moved ship has them on its weak points after one frame.
    CBattleShip* enemy = mLayer->EnemySlot().mShip;
    ASSERT_NE(enemy, nullptr);
    enemy->setPosition(enemy->getPosition() + eng::Point(37, -21));
    mApp->StepFrames(1);
    ASSERT_EQ(mLayer->mWeakEffect.Effects().Size(), 2u);
    const CBattleShipPoint* weak = enemy->Targets()->Points(0);
    ASSERT_NE(weak, nullptr);
    for (unsigned k = 0; k < 2; ++k) {
        ASSERT_NE(mLayer->mWeakEffect.Effects().At(k), nullptr);
        const eng::Point want = enemy->toShip2World(weak->At(k)->mPos);
        const eng::Point got = mLayer->mWeakEffect.Effects().At(k)->getPosition();
        EXPECT_NEAR(got.x, want.x, 0.01f) << k;
        EXPECT_NEAR(got.y, want.y, 0.01f) << k;
    }
    mLayer->State(7);
    EXPECT_EQ(mLayer->mWeakEffect.Effects().Size(), 0u);
}

TEST_F(BattleTurnTest, TheScratchPhaseRunsItsTimeAndEnds) {
    ASSERT_NE(Build("qu9001"), nullptr);
    ASSERT_TRUE(StepUntilState(5, 0, kCutFrames)) << "state " << mLayer->nState;
    mSeen.clear();
    mLayer->State(17);
    EXPECT_EQ(mLayer->mScratchState.Elapsed(), 0.0f);
    // Ten seconds of scratching at 60 frames a second, with room to spare.
    for (int i = 0; i < 900 && mLayer->nState == 17; ++i) mApp->StepFrames(1);
    EXPECT_NE(mLayer->nState, 17);
    EXPECT_EQ(mLayer->mScratchState.Elapsed(), CScratchState::kEnded);
}

// Targets that are all open from the start, so a scratch phase may end before its time.
class COpenTargets final : public IBattleShipTargets {
public:
    void Initialize(CBattleShipCtrl*, const tEnemyParamEx&, bool) override {}
    void Terminate() override {}
    void ReInitializeIsland(int) override {}
    void InitializeCachePosT(CBattleShip&) override {}
    const std::vector<CBattleScratchInfo::tData>* Records() const override { return &mNone; }
    void VisitPoints(CBattleDelegate*, CBattleShip&, uint32_t, std::vector<int>*, uint8_t) override {}
    bool IsAllOpened(uint32_t) const override { return true; }
    int ScratchCheck(CBattleDelegate*, CBattleShip&, int* index) override {
        if (index) *index = -1;
        return -1;
    }
    bool ScratchBom(CBattleDelegate*, CBattleShip&) override { return false; }
    bool ScratchItem(CBattleDelegate*, CBattleShip&) override { return false; }
    bool IsScratchBom() const override { return false; }
    bool IsScratchItem() const override { return false; }
    void ResetScratch(CBattleShip*) override {}
    void ResetPoints() override {}
    eng::Point ScratchPointW(int, const CBattleShip&) const override { return {}; }

private:
    std::vector<CBattleScratchInfo::tData> mNone;
};

TEST_F(BattleTurnTest, AnAllOpenedScratchPhaseWaitsForThePlayingEffects) {
    tBattleShipPartMakers& makers = tBattleShipPartMakers::Get();
    const auto saved = makers.mTargets;
    makers.mTargets = [] { return std::unique_ptr<IBattleShipTargets>(std::make_unique<COpenTargets>()); };
    CBattleLayer2* layer = Build("qu9001");
    makers.mTargets = saved;
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(StepUntilState(5, 0, kCutFrames)) << "state " << mLayer->nState;
    CEffectManager* effects = CEffectManager::mpInstance;
    ASSERT_NE(effects, nullptr);
    effects->RemoveAll();
    CEffect* playing = effects->Create("ef810", CEffectManager::kNodeTypeBase, eng::Point(), 1.0f, 0, nullptr,
                                       nullptr, true, false);
    ASSERT_NE(playing, nullptr);
    mLayer->State(17);
    mApp->StepFrames(30);
    EXPECT_EQ(mLayer->nState, 17) << "an effect is still playing";
    effects->Remove(playing);
    mApp->StepFrames(2);
    EXPECT_NE(mLayer->nState, 17);
    EXPECT_LT(mLayer->mScratchState.Elapsed(), 1.0f) << "ended long before its time";
}

TEST_F(BattleTurnTest, LeavingTheBattleRefreshesTheMenuFrameForTheNextScene) {
    CSceneManager* scenes = CSceneManager::mpInstance;
    ASSERT_NE(scenes, nullptr);
    scenes->_State("menubg", eng::Node::create(), true);
    scenes->_State("menu", nullptr, true);
    CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance;
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetGlobalMenu(), nullptr);
    ASSERT_NE(Build("qu9001"), nullptr);
    ASSERT_TRUE(StepUntilState(5, 0, kCutFrames)) << "state " << mLayer->nState;
    // As the battle's own scene leaves it: nothing of the frame shown.
    frame->SetUIEnable(CMenuCommon::kPartAll, false);
    CBattleLayer2* layer = mLayer;
    mLayer = nullptr;  // the lost battle terminates itself and leaves with its scene
    layer->State(21);
    mApp->StepFrames(2);
    ASSERT_EQ(TSingleton<CMenuCommon>::mpInstance, frame);
    const int off = CMenuCommon::PartsOffForScene(scenes->CurrentSceneName());
    EXPECT_EQ(frame->GetGlobalMenu()->IsEnabled(), (off & CMenuCommon::kPartGlobalMenu) == 0)
        << scenes->CurrentSceneName();
    EXPECT_EQ(frame->GetPlayerStatus()->IsEnabled(), (off & CMenuCommon::kPartStatusBar) == 0);
}

}  // namespace
