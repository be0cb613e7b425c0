/*
 * Custom actions are checked step by step against exact values: sequences and spawns that step
 * their children themselves, waits, shakes, scale bounces, slips, fades and the ready-made
 * builders. Container tests run on a node through the director, because how many frames a sequence
 * takes is part of its behaviour. Value tests mostly start an action on the node and call update
 * directly with a chosen progress. Waits take their time from the director's frame, so a frame
 * must have run before they are updated by hand.
 */
#include "effect/CCExtraAction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionMotion.h"
#include "support/SceneTestFixture.h"

namespace {

// A frame time that sums exactly, so wait boundaries fall on known frames.
constexpr float kDt = 0.125f;

// Finished is the hook a wait calls on the updates that find its time over; counting the calls
// shows how often the wait was still being updated.
class CountingWait : public CBCWait {
public:
    static CountingWait* create(float seconds) {
        auto* wait = new CountingWait;
        wait->Initialize(seconds);
        return wait;
    }
    void Finished() override { ++mFinished; }
    int mFinished = 0;
};

// Counts the same hook for the wait that needs no time, where it comes one update later than the
// end itself.
class CountingWaitOnce : public CBCWaitOnce {
public:
    static CountingWaitOnce* create() {
        auto* wait = new CountingWaitOnce;
        wait->Initialize();
        return wait;
    }
    void Finished() override { ++mFinished; }
    int mFinished = 0;
};

class ExtraActionTest : public engine_testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        mNode = eng::Node::create();
        scene()->addChild(mNode);
    }
    // A whole director frame, since that is what sets the frame time the waits add up.
    void Frame() { director().mainLoop(kDt); }
    eng::Node* mNode = nullptr;
};

TEST_F(ExtraActionTest, SequenceCreationRules) {
    // The cast picks the overload taking a list of actions; a bare nullptr could also mean the
    // array form, which is tested two lines down.
    EXPECT_EQ(CCSequenceEx::create(static_cast<eng::FiniteTimeAction*>(nullptr), nullptr), nullptr);
    EXPECT_EQ(CCSpawnEx::create(static_cast<eng::FiniteTimeAction*>(nullptr), nullptr), nullptr);
    EXPECT_EQ(CCSequenceEx::create(static_cast<const eng::Array*>(nullptr)), nullptr);

    // One action: paired with the filler, so the sequence ends one step after the action is done.
    CountingWait* wait = CountingWait::create(0.25f);
    CCSequenceEx* single = CCSequenceEx::create(wait, nullptr);
    ASSERT_NE(single, nullptr);
    mNode->runAction(single);
    int frames = 0;
    // The limit keeps a sequence that never ends from hanging the test run.
    while (mNode->numberOfRunningActions() > 0 && frames < 20) {
        Frame();
        ++frames;
    }
    // Steps 1-3 count the wait to 0.375 s; step 4 starts the filler; step 5 finds it done.
    EXPECT_EQ(frames, 5);
}

TEST_F(ExtraActionTest, SequenceNeverStepsAChildThatIsDoneAtOnce) {
    int calls = 0;
    eng::CallFunc* call = eng::CallFunc::create([&calls] { ++calls; });
    // Frame 1 finds the call done and starts the wait, frame 2 takes the wait past zero, frame 3
    // finds it over. Five frames leave some to spare, yet the call is never made.
    mNode->runAction(CCSequenceEx::create(call, CBCWait::create(0.0f), nullptr));
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(mNode->numberOfRunningActions(), 0u);
}

TEST_F(ExtraActionTest, SequenceOfTwoWaitsSteppedOncePerFrame) {
    CountingWait* first = CountingWait::create(0.5f);
    CountingWait* second = CountingWait::create(0.5f);
    CCSequenceEx* sequence = CCSequenceEx::createWithTwoActions(first, second);
    // The node lets go of the sequence when it ends, and isDone is still read after that.
    sequence->retain();
    mNode->runAction(sequence);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FLOAT_EQ(first->GetElapsed(), 0.625f);  // 0.5 is not over: strictly more is needed
    EXPECT_FLOAT_EQ(second->GetElapsed(), 0.0f);
    Frame();  // finds the first over: starts the second, steps nothing
    EXPECT_FLOAT_EQ(first->GetElapsed(), 0.625f);
    EXPECT_FLOAT_EQ(second->GetElapsed(), 0.0f);
    EXPECT_FALSE(sequence->isDone());
    // In all, 12 frames are needed for two waits of 0.5 s: five for each, because 0.5 exactly is
    // not enough, and one after each to notice the end.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FLOAT_EQ(second->GetElapsed(), 0.625f);
    EXPECT_FALSE(sequence->isDone());
    Frame();
    EXPECT_TRUE(sequence->isDone());
    EXPECT_EQ(mNode->numberOfRunningActions(), 0u);
    sequence->release();
}

TEST_F(ExtraActionTest, SpawnStepsFinishedChildrenUntilAllAreDone) {
    CountingWait* shortWait = CountingWait::create(0.0f);
    CountingWait* longWait = CountingWait::create(0.5f);
    // Both counters are read after the spawn has ended and been dropped by the node.
    shortWait->retain();
    longWait->retain();
    mNode->runAction(CCSpawnEx::createWithTwoActions(shortWait, longWait));
    for (int i = 0; i < 5; ++i) Frame();
    // Over from the first step on; stepped (and told) on every step until the long wait ends at step 5.
    EXPECT_EQ(shortWait->mFinished, 5);
    EXPECT_EQ(longWait->mFinished, 1);
    EXPECT_EQ(mNode->numberOfRunningActions(), 0u);
    shortWait->release();
    longWait->release();

    // Either child may be missing.
    CCSpawnEx* lone = CCSpawnEx::createWithTwoActions(nullptr, nullptr);
    // With no child there is nothing to wait for, so it is done without a step.
    EXPECT_TRUE(lone->isDone());
}

TEST_F(ExtraActionTest, WaitsFollowTheFrameTime) {
    CountingWait* zero = CountingWait::create(0.0f);
    zero->retain();
    // Sets the frame time to zero. The 0.3 passed to update below is progress, not seconds, and
    // must not be added.
    director().mainLoop(0.0f);
    zero->update(0.3f);
    EXPECT_FALSE(zero->isDone());  // no time passed
    Frame();
    zero->update(0.0f);
    EXPECT_TRUE(zero->isDone());
    EXPECT_EQ(zero->mFinished, 1);
    zero->step(kDt);  // the per-frame tick does not count
    EXPECT_FLOAT_EQ(zero->GetElapsed(), kDt);
    zero->release();

    CountingWaitOnce* once = CountingWaitOnce::create();
    EXPECT_FALSE(once->isDone());
    // The first update only marks the end; Finished follows on the second.
    once->update(0.0f);
    EXPECT_TRUE(once->isDone());
    EXPECT_EQ(once->mFinished, 0);
    once->update(0.0f);
    EXPECT_EQ(once->mFinished, 1);
}

TEST_F(ExtraActionTest, ShakeAlternatesDecaysAndEndsAtHome) {
    mNode->setPosition(100, 50);
    CCShakeTo* shake = CCShakeTo::create(1.0f, eng::Point(10, 0));
    shake->startWithTarget(mNode);
    const struct {
        float t;
        float x;
    } steps[] = {{0.0f, 110.0f}, {0.25f, 92.5f}, {0.5f, 105.0f}, {0.75f, 97.5f}, {1.0f, 100.0f}};
    for (const auto& step : steps) {
        shake->update(step.t);
        EXPECT_FLOAT_EQ(mNode->getPositionX(), step.x) << "t " << step.t;
        EXPECT_FLOAT_EQ(mNode->getPositionY(), 50.0f);
    }

    // At game speed zero nothing moves and the side does not change.
    CCShakeTo* paused = CCShakeTo::create(1.0f, eng::Point(10, 0));
    paused->startWithTarget(mNode);
    director().setGameSpeed(0.0f);
    // Had this update changed the side, the next one at the same progress would give 95 and not
    // 105.
    paused->update(0.5f);
    EXPECT_FLOAT_EQ(mNode->getPositionX(), 100.0f);
    director().setGameSpeed(1.0f);
    paused->update(0.5f);
    EXPECT_FLOAT_EQ(mNode->getPositionX(), 105.0f);  // still the positive swing

    CCShakeTo* reversed = shake->reverse();
    reversed->startWithTarget(mNode);
    reversed->update(0.0f);
    // The reversed shake starts from the node's present 105 and swings by -10 first, hence 95.
    EXPECT_FLOAT_EQ(mNode->getPositionX(), 95.0f);
}

TEST_F(ExtraActionTest, RandomShakeTurnsAfterEachNegativeSwing) {
    // Seeding twice with the same value lets the test draw the number the action will get. It
    // holds only if nothing draws a random number before the third update, so the first two swings
    // must not use one.
    srand48(7);
    const long r = lrand48();
    srand48(7);
    CCShakeRandTo* shake = CCShakeRandTo::create(1.0f, eng::Point(3, 4));
    shake->startWithTarget(mNode);
    shake->update(0.0f);
    EXPECT_FLOAT_EQ(mNode->getPositionX(), 3.0f);
    EXPECT_FLOAT_EQ(mNode->getPositionY(), 4.0f);
    shake->update(0.0f);
    EXPECT_FLOAT_EQ(mNode->getPositionX(), -3.0f);
    EXPECT_FLOAT_EQ(mNode->getPositionY(), -4.0f);
    shake->update(0.0f);  // a new direction of length 5
    // lrand48 yields 0 to 2^31 - 1, so dividing by 2^31 gives a fraction below 1 and, multiplied
    // by two pi, an angle within one full turn.
    const float theta = static_cast<float>(r) / 2147483648.0f * 2.0f * 3.1415927f;
    EXPECT_NEAR(mNode->getPositionX(), 5.0f * std::cos(theta), 1e-4f);
    EXPECT_NEAR(mNode->getPositionY(), 5.0f * std::sin(theta), 1e-4f);
}

TEST_F(ExtraActionTest, BoundSlipAndFadeValues) {
    CCBoundTo* bound = CCBoundTo::create(1.0f, 2.0f, 0.3f);
    bound->startWithTarget(mNode);
    bound->update(0.25f);
    // 1.225 is 1 + 0.3 x (1 - 0.25), the strength faded by the progress. The height takes the
    // reciprocal, so the node's area stays the same.
    EXPECT_NEAR(mNode->getScaleX(), 1.225f, 1e-5f);
    EXPECT_NEAR(mNode->getScaleY(), 1.0f / 1.225f, 1e-5f);
    bound->update(0.5f);
    EXPECT_NEAR(mNode->getScaleX(), 1.0f, 1e-5f);
    bound->update(1.0f);
    EXPECT_FLOAT_EQ(mNode->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(mNode->getScaleY(), 1.0f);

    mNode->setPosition(10, 10);
    CCSlipTo* slip = CCSlipTo::create(1.0f, eng::Point(5, -5));
    slip->startWithTarget(mNode);
    slip->update(0.0f);
    EXPECT_EQ(mNode->getPosition(), eng::Point(15, 5));
    // Moved away by hand, so that a second application of the offset, or a return to the start,
    // would show.
    mNode->setPosition(0, 0);
    slip->update(1.0f);  // holds: later steps do nothing
    EXPECT_EQ(mNode->getPosition(), eng::Point(0, 0));

    mNode->setOpacity(30);
    CCFadeLoopTo* fade = CCFadeLoopTo::create(1.0f, 255, 0);
    fade->startWithTarget(mNode);
    fade->update(0.0f);
    EXPECT_EQ(mNode->getOpacity(), 255);  // starts from its own value, not the node's
    fade->update(0.5f);
    // 127.5 is cut to 127.
    EXPECT_EQ(mNode->getOpacity(), 127);
    fade->update(1.0f);
    EXPECT_EQ(mNode->getOpacity(), 0);
}

TEST_F(ExtraActionTest, ReverseAndCopyKeepTheContainerKind) {
    CCSequenceEx* sequence = CCSequenceEx::create(CBCWaitOnce::create(), ExtraAction0::create(), nullptr);
    ASSERT_NE(sequence, nullptr);
    // A wait has no reverse, so neither has a sequence of it.
    EXPECT_EQ(sequence->reverse(), nullptr);
    CCSequenceEx* shakes =
        CCSequenceEx::create(CCShakeTo::create(1.0f, {1, 0}), CCSlipTo::create(1.0f, {2, 0}), nullptr);
    // The casts matter: an engine sequence would have other stepping rules than the ones tested
    // above.
    EXPECT_NE(dynamic_cast<CCSequenceEx*>(shakes->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<CCSequenceEx*>(shakes->clone()), nullptr);
    CCSpawnEx* spawn = CCSpawnEx::create(CCShakeTo::create(1.0f, {1, 0}), nullptr);
    EXPECT_NE(dynamic_cast<CCSpawnEx*>(spawn->clone()), nullptr);
    EXPECT_NE(dynamic_cast<CCSpawnEx*>(spawn->reverse()), nullptr);
}

TEST_F(ExtraActionTest, BuildersLastAsStated) {
    auto* move =
        dynamic_cast<eng::FiniteTimeAction*>(CInstantActionTool::RangeMoveTo(0.5f, {0, 0}, {10, 0}, false));
    ASSERT_NE(move, nullptr);
    // Two legs of 0.5 s each; the last argument decides whether they repeat for ever.
    EXPECT_FLOAT_EQ(move->getDuration(), 1.0f);
    EXPECT_NE(dynamic_cast<eng::RepeatForever*>(CInstantActionTool::RangeScaleTo(0.5f, 1.0f, 2.0f, true)),
              nullptr);

    // Scale 2 comes first.
    mNode->runAction(CInstantActionTool::RangeScaleTo(0.5f, 1.0f, 2.0f, false));
    // Four counted frames of 0.125 s make 0.5 s, which is exactly the end of the first leg.
    for (int i = 0; i < 5; ++i) Frame();  // the first frame of an action counts no time
    EXPECT_FLOAT_EQ(mNode->getScaleX(), 2.0f);

    auto* ship =
        dynamic_cast<eng::RepeatForever*>(CInstantActionTool::ShipShakeByHome(1.0f, {0, 0}, {0, 10}, -5, 5));
    ASSERT_NE(ship, nullptr);
    // The repeat itself has no end, so the length of one round is read from the action inside it.
    EXPECT_NEAR(ship->getInnerAction()->getDuration(), 6.9f, 1e-4f);
}

}  // namespace
