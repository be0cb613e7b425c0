// Whole battles on the gles2 harness where play used to stall: a drag cancelled by pulling back leaves
// the battle taking touches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BattleScenarioSupport.h"
#include "engine/input/TouchDispatcher.h"

namespace {

using namespace battle_scenario;

constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
// A pull far enough to fire, then walked back towards the gun a little each frame: somewhere on the way
// it is short enough to cancel.
constexpr float kPullOut = 144.0f;
constexpr float kPullBackStep = 2.0f;
// Frames the camera may take to come back from a cancelled pull.
constexpr int kReturnFrames = 300;

// Pull back, the camera comes home, and the next drag is the player's first finger again and fires.
TEST(BattlePlayFaultsTest, ADragCancelledByPullingBackLeavesTheBattleTakingTouches) {
    BattleHarness harness(SmallWindow());
    CLayerProbe probe;
    CStateRecorder recorder(harness);
    const std::string failure = OpenToFirstAim(harness, probe, recorder, "qu9002");
    ASSERT_TRUE(failure.empty()) << failure;
    CBattleLayer2* layer = CLayerProbe::Layer();
    ASSERT_NE(layer, nullptr);

    eng::TouchDispatcher& touches = eng::TouchDispatcher::instance();
    const int finger = BattleHarness::kFingerId;
    const eng::Point gun = probe.GunPoint();
    const float radians = kShotDegrees * kDegreesToRadians;
    const eng::Point direction(std::cos(radians), std::sin(radians));
    touches.touchBegan(finger, gun);
    harness.StepFrame();
    ASSERT_EQ(layer->nState, 6) << "the pull began";
    bool cancelled = false;
    for (float length = kPullOut; length >= 0.0f && !cancelled; length -= kPullBackStep) {
        touches.touchMoved(finger, gun + direction * length);
        harness.StepFrame();
        cancelled = layer->nState == 7;
    }
    ASSERT_TRUE(cancelled) << "the pull back cancels, state " << layer->nState;
    touches.touchEnded(finger, gun);
    harness.StepFrame();

    ASSERT_TRUE(harness.StepUntil([&] { return probe.IsReadyToFire(); }, kReturnFrames))
        << "the camera came back to the aim, state " << layer->nState;
    harness.StepFrames(kSettleFrames);
    ASSERT_TRUE(harness.Fire(kShotDegrees, kShotLength));
    EXPECT_TRUE(layer->nState == 10 || layer->nState == 11)
        << "the second drag fired, state " << layer->nState;
    harness.SetProbe(nullptr);
}

}  // namespace
