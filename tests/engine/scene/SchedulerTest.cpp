/*
 * Steps the engine frame by frame and checks what runs, in which order and with which delta time.
 * Nodes that write their names to a log shared through the fixture are attached to the scene and
 * scheduled, then StepFrames advances the frames and the log or the summed deltas are compared.
 * Callbacks on those nodes let a case change the schedule, or post to the main-thread queue, from
 * inside a running pass. The last case covers screen sizes without a scene and resets the shared
 * Director on both sides, so that its resolution does not leak into other tests.
 */
#include "engine/scene/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/MainThreadQueue.h"
#include "support/SceneTestFixture.h"

namespace {

using eng::Node;

// Keeps a plain pointer to the log, so the log must outlive the last update of the node.
class Updater : public Node {
public:
    Updater(std::vector<std::string>* log, std::string name) : mLog(log), mName(std::move(name)) {}
    static Updater* create(std::vector<std::string>* log, std::string name) {
        auto* node = new Updater(log, std::move(name));
        node->autorelease();
        return node;
    }
    // The name is logged before onUpdate runs, so a node that unschedules or removes itself in the
    // callback still shows up for that pass.
    void update(float dt) override {
        mLog->push_back(mName);
        mTotal += dt;
        if (onUpdate) onUpdate();
    }
    // Stores the delta that the timer passes in, which lets a case tell the time since the last
    // firing from the length of one frame.
    void Tick(float dt) {
        mLog->push_back(mName + ".tick");
        mTickTimes.push_back(dt);
    }

    std::vector<std::string>* mLog;
    std::string mName;
    float mTotal = 0.0f;
    std::vector<float> mTickTimes;
    std::function<void()> onUpdate;
};

class SchedulerTest : public engine_testing::SceneTest {
protected:
    Updater* Add(const std::string& name, int priority) {
        Updater* node = Updater::create(&mLog, name);
        scene()->addChild(node);
        node->scheduleUpdateWithPriority(priority);
        return node;
    }
    std::vector<std::string> mLog;
};

TEST_F(SchedulerTest, UpdatesRunInAscendingPriorityWithTheRootFirst) {
    Add("a0", 0);
    Add("late", 100);
    Add("b0", 0);
    Add("root", eng::Scheduler::kRootPriority);
    Add("gun", 1);
    StepFrames(2);
    // a0 and b0 share priority 0 and keep the order in which they were added, though "late" came
    // between them; "root" was added fourth and still runs first. The second frame shows that the
    // order is stable.
    std::vector<std::string> frame = {"root", "a0", "b0", "gun", "late"};
    std::vector<std::string> twice = frame;
    twice.insert(twice.end(), frame.begin(), frame.end());
    EXPECT_EQ(mLog, twice);
}

TEST_F(SchedulerTest, ChangesDuringAPassAreSafe) {
    Updater* first = Add("first", 0);
    Updater* second = Add("second", 0);
    Updater* third = Add("third", 0);
    // first stops itself and the second, schedules a newcomer; the third removes itself from the tree.
    Updater* newcomer = Updater::create(&mLog, "new");
    scene()->addChild(newcomer);
    first->onUpdate = [&] {
        first->unscheduleUpdate();
        second->unscheduleUpdate();
        newcomer->scheduleUpdateWithPriority(-1);
    };
    third->onUpdate = [&] { third->removeFromParent(); };
    StepFrames(1);
    // second is missing because first unscheduled it before its turn came. newcomer was scheduled
    // during the pass and waits for the next frame, even though its priority of -1 sorts before
    // the nodes still to run.
    EXPECT_EQ(mLog, (std::vector<std::string>{"first", "third"}));
    mLog.clear();
    StepFrames(1);
    EXPECT_EQ(mLog, (std::vector<std::string>{"new"}));
    // Scheduling again after unscheduling works.
    first->scheduleUpdate();
    mLog.clear();
    StepFrames(1);
    // newcomer still holds priority -1, so it runs ahead of first.
    EXPECT_EQ(mLog, (std::vector<std::string>{"new", "first"}));
}

TEST_F(SchedulerTest, TimersKeepTheirIntervalRepeatAndDelay) {
    Updater* node = Updater::create(&mLog, "n");
    scene()->addChild(node);
    node->schedule(eng::ScheduleSelector(&Updater::Tick), 1.0f);
    // 59 frames of 1/60 s make about 0.983 s, just short of the interval; the 60th completes it.
    // The tick then receives the whole second that went by, not the 1/60 s of the last frame.
    StepFrames(59);
    EXPECT_TRUE(node->mTickTimes.empty());
    StepFrames(1);
    ASSERT_EQ(node->mTickTimes.size(), 1u);
    EXPECT_NEAR(node->mTickTimes[0], 1.0f, 1e-4f);
    StepFrames(60);
    EXPECT_EQ(node->mTickTimes.size(), 2u);
    node->unschedule(eng::ScheduleSelector(&Updater::Tick));

    int fired = 0;
    node->schedule([&](float) { ++fired; }, "twice", 0.0f);
    // Removed before a frame has run, so this timer must add nothing to fired, and the single
    // count expected below can only come from "once".
    node->unschedule("twice");
    node->scheduleOnce([&](float) { ++fired; }, "once", 0.5f);
    StepFrames(29);
    EXPECT_EQ(fired, 0);
    // 69 frames in all are 1.15 s, more than twice the 0.5 s delay, so a timer that repeated would
    // have fired again by now.
    StepFrames(40);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(eng::Director::instance().getScheduler().isFunctionScheduled(node, "once"));
}

TEST_F(SchedulerTest, PausedNodesAndNodesOutsideTheSceneDoNotUpdate) {
    Updater* node = Add("n", 0);
    node->pauseSchedulerAndActions();
    StepFrames(1);
    EXPECT_TRUE(mLog.empty());
    node->resumeSchedulerAndActions();
    StepFrames(1);
    EXPECT_EQ(mLog.size(), 1u);

    Updater* loose = Updater::create(&mLog, "loose");
    // No parent holds the node yet. Without this reference the autorelease pool would destroy it
    // at the end of the next frame.
    loose->retain();
    loose->scheduleUpdate();
    StepFrames(1);
    EXPECT_EQ(mLog, (std::vector<std::string>{"n", "n"}));
    // The schedule made outside the scene was kept: the node starts to update once it is attached,
    // with no second call to scheduleUpdate.
    scene()->addChild(loose);
    loose->release();
    StepFrames(1);
    EXPECT_EQ(mLog.back(), "loose");
}

TEST_F(SchedulerTest, GameSpeedScalesUpdatesButNotTheRealDelta) {
    Updater* node = Add("n", 0);
    director().setGameSpeed(0.0f);
    StepFrames(10);
    EXPECT_EQ(mLog.size(), 10u);  // still called
    EXPECT_FLOAT_EQ(node->mTotal, 0.0f);
    EXPECT_FLOAT_EQ(director().getDeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(director().getRealDeltaTime(), 1.0f / 60.0f);
    director().setGameSpeed(3.0f);
    // The total is still 0 after ten frames at speed 0, so this one frame gives 0.1 x 3 = 0.3,
    // while the real delta stays 0.1.
    StepFrames(1, 0.1f);
    EXPECT_NEAR(node->mTotal, 0.3f, 1e-6f);
    EXPECT_NEAR(director().getRealDeltaTime(), 0.1f, 1e-6f);
}

TEST_F(SchedulerTest, FixedFrameModeAdvancesByTheNominalFrame) {
    Updater* node = Add("n", 0);
    director().setFixedFrameRate(true);
    // Each frame counts as 1/60 s whatever delta is passed in: three frames of 0.5 s add 0.05 s,
    // not 1.5 s.
    StepFrames(3, 0.5f);
    EXPECT_NEAR(node->mTotal, 3.0f / 60.0f, 1e-6f);
    director().setFixedFrameRate(false);
    StepFrames(1, 0.5f);
    EXPECT_NEAR(node->mTotal, 3.0f / 60.0f + 0.5f, 1e-6f);
}

TEST_F(SchedulerTest, AutoreleasedObjectsLiveToTheEndOfTheFrameAfterTheQueueRan) {
    int deaths = 0;
    struct Mortal : eng::Ref {
        explicit Mortal(int* d) : mDeaths(d) {}
        ~Mortal() override { ++*mDeaths; }
        int* mDeaths;
    };
    Updater* node = Add("n", 0);
    bool aliveInQueue = false;
    node->onUpdate = [&] {
        eng::MakeAutoreleased<Mortal>(&deaths);
        // Reads deaths when the queue runs, not when the task is posted. A value of 0 there proves
        // that the pool is drained after the queue.
        eng::MainThreadQueue::instance().post([&] { aliveInQueue = deaths == 0; });
        node->onUpdate = nullptr;
    };
    eng::MainThreadQueue::instance().setMainThread();
    StepFrames(1);
    EXPECT_TRUE(aliveInQueue);
    EXPECT_EQ(deaths, 1);
}

TEST_F(SchedulerTest, ReplaceSceneTakesEffectAtTheNextFrame) {
    eng::Scene* next = eng::Scene::create();
    eng::Scene* first = scene();
    director().replaceScene(next);
    // The request alone changes nothing; code that runs between the call and the next frame still
    // sees the old scene.
    EXPECT_EQ(director().getRunningScene(), first);
    StepFrames(1);
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
}

TEST(DirectorSizesTest, DesignResolutionFits) {
    eng::Director& director = eng::Director::instance();
    director.reset();
    struct Case {
        eng::Size frame;
        eng::ResolutionPolicy policy;
        eng::Size win;
        float scale;
    };
    const Case cases[] = {
        {{1136, 640}, eng::ResolutionPolicy::ShowAll, {1136, 640}, 1.0f},
        {{2048, 1536}, eng::ResolutionPolicy::ShowAll, {1136, 640}, 2048.0f / 1136.0f},
        {{1024, 768}, eng::ResolutionPolicy::FixedHeight, {1024.0f * 640.0f / 768.0f, 640}, 768.0f / 640.0f},
        {{1280, 720}, eng::ResolutionPolicy::FixedHeight, {1137.7778f, 640}, 1.125f},
    };
    // ShowAll takes the smaller ratio and keeps the design size: for 2048 x 1536 that is 2048 /
    // 1136 = 1.803 rather than 1536 / 640 = 2.4. FixedHeight scales by height and lets the width
    // follow: 768 / 640 = 1.2, and 1024 / 1.2 = 853.3 points.
    for (const Case& c : cases) {
        director.setFrameSize(c.frame);
        director.setDesignResolutionSize(1136, 640, c.policy);
        EXPECT_NEAR(director.getWinSize().width, c.win.width, 1e-2f);
        EXPECT_NEAR(director.getWinSize().height, c.win.height, 1e-2f);
        EXPECT_NEAR(director.getScaleX(), c.scale, 1e-5f);
    }
    // Show-all on 4:3 letterboxes: the top-left pixel of the picture area is the design's top-left.
    director.setFrameSize(eng::Size(2048, 1536));
    director.setDesignResolutionSize(1136, 640, eng::ResolutionPolicy::ShowAll);
    // The picture is 640 x 1.803 = 1153.8 pixels high, which leaves a bar of about 191 pixels
    // above and below. UI points count down from the top and GL points up from the bottom, so this
    // pixel row maps to y = 640.
    float bar = (1536 - 640 * 2048.0f / 1136.0f) / 2;
    eng::Point gl = director.convertToGL(eng::Point(0, bar));
    EXPECT_NEAR(gl.x, 0, 1e-2f);
    EXPECT_NEAR(gl.y, 640, 1e-2f);
    eng::Point ui = director.convertToUI(gl);
    EXPECT_NEAR(ui.y, bar, 1e-2f);
    director.reset();
}

}  // namespace
