// Whole battles on the gles2 harness where play used to stall or lose its show: a drag cancelled by
// pulling back leaves the battle taking touches; the island's scratch phase sparkles over what the
// finger opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "BattleScenarioSupport.h"
#include "ShownWidget.h"
#include "app/CAppTool.h"
#include "battle/CScratch3.h"
#include "battle/CScratchEffect.h"
#include "engine/input/TouchDispatcher.h"
#include "ui/common/CUITips.h"

namespace {

using namespace battle_scenario;

constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
// A pull far enough to fire, then walked back towards the gun a little each frame: somewhere on the way
// it is short enough to cancel.
constexpr float kPullOut = 144.0f;
constexpr float kPullBackStep = 2.0f;
// Frames the camera may take to come back from a cancelled pull.
constexpr int kReturnFrames = 300;
// Frames a stroke across the island takes.
constexpr int kStrokeFrames = 6;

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

// The island after a fought wave: its scratch surface is built by the start cut of the scratch phase,
// after the phase was prepared. The sparkle grid covers that surface (ceil(width / 8) columns), and
// strokes over the island open patches of it that sparkle.
TEST(BattlePlayFaultsTest, TheIslandsScratchPhaseSparklesOverWhatTheFingerOpens) {
    BattleHarness harness(SmallWindow());
    CLayerProbe probe;
    CStateRecorder recorder(harness);
    const std::string failure = OpenToFirstAim(harness, probe, recorder, "qu9001");
    ASSERT_TRUE(failure.empty()) << failure;
    // The fixture's cards fly no bullets: the first wave's ship is sunk by hand to reach the island.
    CLayerProbe::Layer()->EnemySlot().mShip->Record().mHp = 0;
    ASSERT_TRUE(harness.Fire(kShotDegrees, kShotLength));
    int tipsShown = 0;
    for (int i = 0; i < kEndFrames; ++i) {
        recorder.Note();
        const CBattleLayer2* live = CLayerProbe::Layer();
        if (live != nullptr && live->nState == 17) break;
        // The wave's end cut waits on the tips window.
        tipsShown = host::FindShownWidget(CUITips::kWindowName) != nullptr ? tipsShown + 1 : 0;
        if (tipsShown == kTipsReadFrames) {
            const eng::Size win = CAppTool::WinSize();
            harness.Tap(eng::Point(win.width / 2, win.height / 2));
        } else {
            harness.StepFrame();
        }
    }
    CBattleLayer2* layer = CLayerProbe::Layer();
    ASSERT_TRUE(layer != nullptr && layer->nState == 17) << "states " << Join(recorder.States());
    ASSERT_EQ(layer->mWaveIndex, 1);
    CBattleShip* island = layer->EnemySlot().mShip;
    ASSERT_TRUE(island->Scratch().IsInitialized());
    const CScratchEffect* sparkles = layer->mScratchState.Effect();
    ASSERT_NE(sparkles, nullptr);
    const eng::Size surface = island->Scratch().getContentSize();
    EXPECT_EQ(sparkles->Columns(), static_cast<unsigned>(std::ceil(surface.width / 8.0f)));
    EXPECT_EQ(sparkles->Rows(), static_cast<unsigned>(std::ceil(surface.height / 8.0f)));

    // Strokes over the island, a stretch a frame, each row of patches once.
    size_t played = 0;
    for (float y = CScratchEffect::kPatch / 2.0f; y < surface.height && layer->nState == 17;
         y += CScratchEffect::kPatch) {
        const eng::Point from = island->Scratch().PosL2W(eng::Point(-surface.width / 2, y));
        const eng::Point to = island->Scratch().PosL2W(eng::Point(surface.width / 2, y));
        harness.Drag(from, to, kStrokeFrames);
        played = std::max(played, sparkles->Cache(0).Playing().size() + sparkles->Cache(1).Playing().size());
    }
    EXPECT_GT(played, 0u) << "the opened patches sparkled";
    harness.SetProbe(nullptr);
}

}  // namespace
