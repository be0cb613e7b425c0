/*
 * Steps the director frame by frame and compares what ran with an expected list of words. Drawing
 * hooks, scheduled updates, actions and queued jobs write into one vector, so the order of its
 * entries is the order of calls within a frame. The log pointers have no initial value and must be
 * set before the object is used. Timing tests pass the frame time to StepFrames instead of waiting
 * for it.
 */
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/action/ActionInstant.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Layer.h"
#include "support/SceneTestFixture.h"
#include "support/TestSupport.h"

namespace {

using DirectorTest = engine_testing::SceneTest;

// Logs the frame's drawing calls.
struct HookLog : eng::RenderHook {
    void beginFrame() override { log->push_back("begin"); }
    void endFrame() override { log->push_back("end"); }
    void setGLDefaults() override { log->push_back("defaults"); }
    // Only the last rectangle is kept, which is enough while a test draws a single coloured layer.
    void drawSolidRect(const eng::Rect& rect, const eng::Color4B& color) override {
        log->push_back("rect");
        lastRect = rect;
        lastColor = color;
    }
    std::vector<std::string>* log;
    eng::Rect lastRect;
    eng::Color4B lastColor;
};

// Writes one entry per update call, so several frames would show as several entries.
struct Stepper : eng::Node {
    void update(float) override { log->push_back("update"); }
    std::vector<std::string>* log;
};

TEST_F(DirectorTest, OneFrameRunsUpdatesActionsQueueDrawingInThatOrder) {
    std::vector<std::string> log;
    HookLog hook;
    hook.log = &log;
    director().setRenderHook(&hook);
    auto* node = eng::MakeAutoreleased<Stepper>();
    node->log = &log;
    scene()->addChild(node);
    node->scheduleUpdate();
    node->runAction(eng::CallFunc::create([&] { log.push_back("action"); }));
    eng::MainThreadQueue::instance().setMainThread();
    eng::MainThreadQueue::instance().post([&] { log.push_back("queue"); });
    auto* layer = eng::LayerColor::create(eng::Color4B(0, 0, 0, 127), 100, 50);
    scene()->addChild(layer);
    StepFrames(1);
    // The action was started after the update was scheduled and the job was posted before the
    // layer was added, yet the frame's own phases decide the order. The layer arrives as one
    // rectangle with its alpha of 127 unchanged.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "action", "queue", "begin", "rect", "end"}));
    EXPECT_EQ(hook.lastRect, eng::Rect(0, 0, 100, 50));
    EXPECT_EQ(hook.lastColor, eng::Color4B(0, 0, 0, 127));
    EXPECT_EQ(director().getTotalFrames(), 1u);
}

TEST_F(DirectorTest, GLDefaultsGoThroughTheRendererHook) {
    director().setGLDefaultValues();  // no hook: nothing to set
    std::vector<std::string> log;
    HookLog hook;
    hook.log = &log;
    director().setRenderHook(&hook);
    director().setGLDefaultValues();
    EXPECT_EQ(log, (std::vector<std::string>{"defaults"}));
    director().setRenderHook(nullptr);
}

TEST_F(DirectorTest, StoppedAnimationOnlyDrainsThePool) {
    std::vector<std::string> log;
    auto* node = eng::MakeAutoreleased<Stepper>();
    node->log = &log;
    scene()->addChild(node);
    node->scheduleUpdate();
    eng::MainThreadQueue::instance().setMainThread();
    eng::MainThreadQueue::instance().post([&] { log.push_back("queue"); });
    director().stopAnimation();
    // Three frames pass with neither updates nor queued jobs, but autoreleased objects are still
    // let go. The node survives the drain because the scene holds it.
    StepFrames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(eng::AutoreleasePool::current().getCount(), 0u);
    director().startAnimation();
    StepFrames(1);
    // The job posted before the stop was kept, not dropped, and runs in the first frame after the
    // restart.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "queue"}));
}

TEST_F(DirectorTest, AnimationIntervalKeepsWhatWasSetAndRefusesNonsense) {
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60.0);
    director().setAnimationInterval(1.0 / 30.0);
    // It is read by frame-by-frame animation, not used as the frame time: frames, speed and the fixed
    // step stay as they were.
    director().setGameSpeed(0.0f);
    StepFrames(2, 0.05f);
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 30.0);
    // Real time keeps the 0.05 passed in, while the scaled time is 0.05 * 0 = 0.
    EXPECT_FLOAT_EQ(director().getRealDeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(director().getDeltaTime(), 0.0f);
    // Zero, negative, NaN and infinite intervals are each refused with a logged error, and the
    // last accepted value stays.
    for (double bad : {0.0, -1.0 / 60.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        testing_support::LogCapture log;
        director().setAnimationInterval(bad);
        EXPECT_TRUE(log.HasErrors()) << bad;
        EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 30.0) << bad;
    }
    director().reset();
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), eng::Director::kNominalFrameSeconds);
}

TEST_F(DirectorTest, FrameStatisticsCountFramesPerSecondOfRealTime) {
    director().setDisplayStats(true);
    director().setGameSpeed(0.0f);  // statistics follow real time
    StepFrames(60);
    // Scaled time stands still at speed 0, so a rate taken from it could not come near 60. The
    // accepted range is 58.5 to 61.5.
    EXPECT_NEAR(director().getFramesPerSecond(), 60.0f, 1.5f);
    director().setDisplayStats(false);
    EXPECT_FALSE(director().isDisplayStats());
}

}  // namespace
