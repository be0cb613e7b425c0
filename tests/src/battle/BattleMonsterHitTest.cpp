// A shipped first wave of monsters (qu00030: a ship carrying monsters) on the gles2 harness: the
// monsters are made with their collision boxes, a shot hits one, the hit stop holds the battle for its
// frames and the battle goes on to the next aim.
#include <gtest/gtest.h>

#include <string>

#include "BattleScenarioSupport.h"
#include "battle/CBattleBossCtrl.h"
#include "battle/CTestData.h"
#include "support/TestSupport.h"

namespace {

using namespace battle_scenario;

// Shots tried at most, each a few degrees steeper than the last, until one hits a monster.
constexpr int kShots = 8;
constexpr float kFirstDegrees = 200.0f;
constexpr float kDegreesStep = 5.0f;
// Frames from a shot's release to the next aim at most: the flight, the enemy's turn and the cuts.
constexpr int kTurnFrames = 3000;
// unsigned(0.06 x 60) + 1 frames of a monster hit's stop.
constexpr int kHitStopFrames = 4;

// The player's decks on shipped rows: the test's cards and the first starter ship.
void ShippedPlayer() {
    CUserData* user = TSingleton<CUserData>::mpInstance;
    battle_layer_test::GivePlayerDecks(*user);
    tUserShipOne& deck = user->mShip.mShipList.front();
    deck.mPartsList.clear();
    for (const CTestData::tParam& part : CTestData::gParamEx[0])
        deck.mPartsList.push_back({part.mPartsId, part.mX, part.mY, false});
    tQuestGameData& session = user->mQuestGame;
    session.mRank = 0;
    session.mIslandNum = 1;
    session.mHelperId.clear();
    user->mFriend.mHelperList.clear();
    user->mFriend.mFriendList.clear();
}

unsigned StruckMonsters(const CBattleBossCtrl& boss) {
    unsigned struck = 0;
    for (unsigned i = 0; i < boss.NumMonsters(); ++i) struck += boss.Zako(i).IsAttacked() ? 1u : 0u;
    return struck;
}

TEST(BattleMonsterHitTest, AFirstWaveMonsterIsHitAndTheBattleGoesOn) {
    BattleHarness harness(SmallWindow());
    CLayerProbe probe;
    CStateRecorder recorder(harness);
    testing_support::LogCapture log;
    const std::string failure = OpenToFirstAim(harness, probe, recorder, "qu00030", {}, ShippedPlayer);
    ASSERT_TRUE(failure.empty()) << failure << "; states " << Join(recorder.States());
    EXPECT_FALSE(log.Contains("has no card bullet")) << "every monster can be hit";
    CBattleLayer2* layer = CLayerProbe::Layer();
    CBattleShip* enemy = layer->EnemySlot().mShip;
    CBattleBossCtrl* boss = enemy->Monsters() ? enemy->Monsters()->Boss() : nullptr;
    ASSERT_NE(boss, nullptr);
    ASSERT_GT(boss->NumMonsters(), 0u);
    for (unsigned i = 0; i < boss->NumMonsters(); ++i) {
        const eng::Rect box = boss->Zako(i).CollRect(nullptr, 1.0f);
        EXPECT_GT(box.size.width * box.size.height, 0.0f) << "monster " << i << " has a collision box";
    }

    bool hit = false;
    for (int shot = 0; shot < kShots && !hit; ++shot) {
        ASSERT_TRUE(harness.Fire(kFirstDegrees + kDegreesStep * shot, kShotLength, kTurnFrames))
            << "shot " << shot << " waited in state " << layer->nState;
        for (int frame = 0; frame < kTurnFrames && !probe.IsReadyToFire(); ++frame) {
            harness.StepFrame();
            // Struck by the player's shot (a monster that attacks on the enemy's turn is spent too).
            if (hit || layer->mTurnSide != 0 || StruckMonsters(*boss) == 0) continue;
            hit = true;
            // The stop: no game time for its frames, then the normal speed again.
            int stopped = 0;
            for (int i = 0; i <= kHitStopFrames; ++i) {
                harness.StepFrame();
                if (harness.ScaledDelta() != 0.0f) break;
                ++stopped;
            }
            EXPECT_EQ(stopped, kHitStopFrames);
            EXPECT_GT(harness.ScaledDelta(), 0.0f) << "the hit stop ended";
        }
        ASSERT_TRUE(probe.IsReadyToFire()) << "shot " << shot << " ended in state " << layer->nState;
    }
    EXPECT_TRUE(hit) << "a shot hit a monster";
    harness.SetProbe(nullptr);
}

}  // namespace
