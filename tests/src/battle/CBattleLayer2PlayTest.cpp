// The battle layer as play meets it, over the real boot: a hit stop holds the game for its frames and
// then lets the battle go on, and a menu pause during one keeps the rest of it for after; a deck whose
// first card has no master row aims with its first card that has one.
#include <gtest/gtest.h>

#include <vector>

#include "BattleLayerFixture.h"
#include "app/CAppSpeed.h"
#include "battle/CBattleDelegate.h"
#include "battle/CBattleLayer2.h"
#include "engine/scene/Director.h"
#include "support/TestSupport.h"

namespace {

using battle_layer_test::BattleLayerFixture;

class BattleLayerPlayTest : public BattleLayerFixture {
protected:
    // The scaled delta of each of the next `count` frames.
    std::vector<float> Deltas(int count) {
        std::vector<float> deltas;
        for (int i = 0; i < count; ++i) {
            mApp->StepFrames(1);
            deltas.push_back(eng::Director::instance().getDeltaTime());
        }
        return deltas;
    }
};

constexpr float kFrame = testing_support::TestApp::kFrameSeconds;

// A monster hit stops the battle for 0.06 s: unsigned(0.06 x 60) + 1 = 4 frames of no game time, then
// the normal speed again, for good.
TEST_F(BattleLayerPlayTest, AHitStopEndsAfterItsFramesAndTheBattleGoesOn) {
    CBattleLayer2* layer = Build("qu9001");
    ASSERT_NE(layer, nullptr);
    mApp->StepFrames(5);
    ASSERT_NE(layer->Mediator(), nullptr);
    layer->Mediator()->HitStop(0.06f);
    EXPECT_EQ(CAppSpeed::Speed(), 0.0f);
    const std::vector<float> deltas = Deltas(8);
    EXPECT_EQ(deltas, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f, kFrame, kFrame, kFrame, kFrame}));
    EXPECT_EQ(CAppSpeed::Speed(), 1.0f);
    EXPECT_EQ(layer->mSpeed.GetHitStopFrames(), 0u);

    // A stop of 0 s still holds one frame.
    layer->Mediator()->HitStop(0.0f);
    EXPECT_EQ(Deltas(3), (std::vector<float>{0.0f, kFrame, kFrame}));
}

// The menu's pause freezes the count: the frames of the stop left when it opened run after it closes.
TEST_F(BattleLayerPlayTest, AMenuPauseDuringAHitStopKeepsTheRestOfTheStop) {
    CBattleLayer2* layer = Build("qu9001");
    ASSERT_NE(layer, nullptr);
    mApp->StepFrames(5);
    layer->Mediator()->HitStop(0.06f);
    mApp->StepFrames(1);
    EXPECT_EQ(layer->mSpeed.GetHitStopFrames(), 3u);
    layer->mSpeed.Pause(true);
    mApp->StepFrames(10);
    EXPECT_EQ(layer->mSpeed.GetHitStopFrames(), 3u);
    layer->mSpeed.Pause(false);
    EXPECT_EQ(Deltas(4), (std::vector<float>{0.0f, 0.0f, 0.0f, kFrame}));
}

// The first card of the deck has no master row: the cockpit selects the next card, and the battle's
// set-up reads that card, not a slot number beyond the cards.
TEST_F(BattleLayerPlayTest, ADeckWhoseFirstCardIsUnknownAimsWithTheNextCard) {
    TSingleton<CUserData>::mpInstance->mCard.mCardList[0].mCardId = "cd9999";
    testing_support::LogCapture log;
    CBattleLayer2* layer = Build("qu9001");
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(log.Contains("CAppArray index")) << "no index past the cards";
    EXPECT_EQ(layer->mCockpit->GetBullet(0), 1u);
    EXPECT_EQ(layer->mPullCharacter.CardNumber(), 1u);
}

}  // namespace
