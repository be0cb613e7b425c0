#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/action/ActionInstant.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SceneTestFixture.h"
#include "support/TestSupport.h"

namespace {

using DirectorTest = engine_testing::SceneTest;

// Logs the frame's drawing calls.
struct HookLog : eng::RendererHook {
    void BeginFrame() override { log->push_back("begin"); }
    void EndFrame() override { log->push_back("end"); }
    void SetGLDefaults() override { log->push_back("defaults"); }
    void DrawSolidRect(const eng::Rect& rect, const eng::Color4B& color) override {
        log->push_back("rect");
        lastRect = rect;
        lastColor = color;
    }
    std::vector<std::string>* log;
    eng::Rect lastRect;
    eng::Color4B lastColor;
};

struct Stepper : eng::Node {
    void update(float) override { log->push_back("update"); }
    std::vector<std::string>* log;
};

TEST_F(DirectorTest, OneFrameRunsUpdatesActionsQueueDrawingInThatOrder) {
    std::vector<std::string> log;
    HookLog hook;
    hook.log = &log;
    director().SetRendererHook(&hook);
    auto* node = eng::MakeAutoreleased<Stepper>();
    node->log = &log;
    scene()->addChild(node);
    node->scheduleUpdate();
    node->runAction(eng::CallFunc::create([&] { log.push_back("action"); }));
    eng::MainThreadQueue::Instance().SetMainThread();
    eng::MainThreadQueue::Instance().Post([&] { log.push_back("queue"); });
    auto* layer = eng::LayerColor::create(eng::Color4B(0, 0, 0, 127), 100, 50);
    scene()->addChild(layer);
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "action", "queue", "begin", "rect", "end"}));
    EXPECT_EQ(hook.lastRect, eng::Rect(0, 0, 100, 50));
    EXPECT_EQ(hook.lastColor, eng::Color4B(0, 0, 0, 127));
    EXPECT_EQ(director().GetTotalFrames(), 1u);
}

TEST_F(DirectorTest, GLDefaultsGoThroughTheRendererHook) {
    director().SetGLDefaultValues();  // no hook: nothing to set
    std::vector<std::string> log;
    HookLog hook;
    hook.log = &log;
    director().SetRendererHook(&hook);
    director().SetGLDefaultValues();
    EXPECT_EQ(log, (std::vector<std::string>{"defaults"}));
    director().SetRendererHook(nullptr);
}

TEST_F(DirectorTest, StoppedAnimationOnlyDrainsThePool) {
    std::vector<std::string> log;
    auto* node = eng::MakeAutoreleased<Stepper>();
    node->log = &log;
    scene()->addChild(node);
    node->scheduleUpdate();
    eng::MainThreadQueue::Instance().SetMainThread();
    eng::MainThreadQueue::Instance().Post([&] { log.push_back("queue"); });
    director().StopAnimation();
    StepFrames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(eng::AutoreleasePool::Current().GetCount(), 0u);
    director().StartAnimation();
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "queue"}));
}

TEST_F(DirectorTest, AnimationIntervalKeepsWhatWasSetAndRefusesNonsense) {
    EXPECT_DOUBLE_EQ(director().GetAnimationInterval(), 1.0 / 60.0);
    director().SetAnimationInterval(1.0 / 30.0);
    // It is read by frame-by-frame animation, not used as the frame time: frames, speed and the fixed
    // step stay as they were.
    director().SetGameSpeed(0.0f);
    StepFrames(2, 0.05f);
    EXPECT_DOUBLE_EQ(director().GetAnimationInterval(), 1.0 / 30.0);
    EXPECT_FLOAT_EQ(director().GetRealDeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(director().GetDeltaTime(), 0.0f);
    for (double bad : {0.0, -1.0 / 60.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        testing_support::LogCapture log;
        director().SetAnimationInterval(bad);
        EXPECT_TRUE(log.HasErrors()) << bad;
        EXPECT_DOUBLE_EQ(director().GetAnimationInterval(), 1.0 / 30.0) << bad;
    }
    director().Reset();
    EXPECT_DOUBLE_EQ(director().GetAnimationInterval(), eng::Director::kNominalFrameSeconds);
}

TEST_F(DirectorTest, FrameStatisticsCountFramesPerSecondOfRealTime) {
    director().SetDisplayStats(true);
    director().SetGameSpeed(0.0f);  // statistics follow real time
    StepFrames(60);
    EXPECT_NEAR(director().GetFramesPerSecond(), 60.0f, 1.5f);
    director().SetDisplayStats(false);
    EXPECT_FALSE(director().IsDisplayStats());
}

}  // namespace
