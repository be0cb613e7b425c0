#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/action/ActionColor.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionMotion.h"
#include "engine/base/Value.h"
#include "support/SceneTestFixture.h"

namespace {

using namespace eng;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kEpsilon = 1e-4f;

// Records every progress value it is given.
class Recorder : public ActionInterval {
public:
    static Recorder* create(float duration, std::vector<float>* log) {
        auto* action = MakeAutoreleased<Recorder>();
        action->initWithDuration(duration);
        action->mLog = log;
        return action;
    }
    void update(float t) override { mLog->push_back(t); }
    Recorder* clone() const override { return create(mDuration, mLog); }
    ActionInterval* reverse() const override { return create(mDuration, mLog); }
    std::vector<float>* mLog = nullptr;
};

void ExpectValues(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], kEpsilon) << "at " << i;
}

class ActionTest : public engine_testing::SceneTest {
protected:
    Node* AddNode() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
};

struct Listener : Ref {
    void Fire() { ++calls; }
    void FireN(Node* node) {
        ++calls;
        lastNode = node;
    }
    void FireND(Node* node, void* data) {
        ++calls;
        lastData = data;
    }
    void FireO(Ref* object) {
        ++calls;
        lastObject = object;
    }
    int calls = 0;
    Node* lastNode = reinterpret_cast<Node*>(1);
    void* lastData = nullptr;
    Ref* lastObject = nullptr;
};

TEST_F(ActionTest, CallFunctionsFireOnADirectUpdateWithoutATarget) {
    auto* listener = new Listener;
    int data = 5;
    String* argument = String::create("menuOpen");
    std::vector<Action*> actions = {
        CallFunc::create(listener, CallFuncSelector(&Listener::Fire)),
        CallFuncN::create(listener, CallFuncNSelector(&Listener::FireN)),
        CallFuncND::create(listener, CallFuncNDSelector(&Listener::FireND), &data),
        CallFuncO::create(listener, CallFuncOSelector(&Listener::FireO), argument),
    };
    for (Action* action : actions) action->retain();
    EXPECT_EQ(listener->getReferenceCount(), 5u);  // each call-function holds its target
    AutoreleasePool::current().drain();
    for (Action* action : actions) {
        action->update(1.0f);
        action->release();
    }
    EXPECT_EQ(listener->calls, 4);
    EXPECT_EQ(listener->lastNode, nullptr);
    EXPECT_EQ(listener->lastData, &data);
    EXPECT_EQ(listener->lastObject, argument);
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    listener->release();

    int lambdaCalls = 0;
    CallFunc::create([&] { ++lambdaCalls; })->update(1.0f);
    EXPECT_EQ(lambdaCalls, 1);
}

TEST_F(ActionTest, IntervalProgressIsClampedAndEndsAtExactlyOne) {
    struct Case {
        float duration;
        float dt;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {3 * kFrame, kFrame, {0.0f, 1.0f / 3, 2.0f / 3, 1.0f}},
        {0.3f, 0.1f, {0.0f, 1.0f / 3, 2.0f / 3, 1.0f}},  // float deltas summing a hair short
        {0.05f, 1.0f, {0.0f, 1.0f}},                     // overshoot clamps
        {0.0f, kFrame, {1.0f}},                          // zero duration: one step at 1
    };
    for (const Case& c : cases) {
        std::vector<float> log;
        Node* node = AddNode();
        node->runAction(Recorder::create(c.duration, &log));
        StepFrames(6, c.dt);
        ExpectValues(log, c.expected);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, SequenceHandsProgressToEachChildInTurn) {
    std::vector<float> first, second;
    int calls = 0;
    Sequence* seq = Sequence::create({Recorder::create(1.0f, &first), CallFunc::create([&] { ++calls; }),
                                      Recorder::create(1.0f, &second)});
    ASSERT_NE(seq, nullptr);
    EXPECT_FLOAT_EQ(seq->getDuration(), 2.0f);
    Node* node = AddNode();
    seq->startWithTarget(node);
    for (float t : {0.25f, 0.5f, 0.75f, 1.0f}) seq->update(t);
    ExpectValues(first, {0.5f, 1.0f});
    ExpectValues(second, {0.0f, 0.5f, 1.0f});
    EXPECT_EQ(calls, 1);

    // A subclass sees the documented fields.
    struct Probe : Sequence {
        int index() const { return mCurrentIndex; }
        FiniteTimeAction* child(int i) const { return mActions[i]; }
    };
    auto* probe = new Probe;
    DelayTime* a = DelayTime::create(1);
    probe->initWithTwoActions(a, DelayTime::create(2));
    EXPECT_EQ(probe->index(), -1);
    EXPECT_EQ(probe->child(0), a);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    EXPECT_FLOAT_EQ(probe->getDuration(), 3.0f);
    probe->startWithTarget(node);
    probe->update(0.5f);
    EXPECT_EQ(probe->index(), 1);
    probe->release();
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    // The argument-list forms, with and without the classic null terminator.
    EXPECT_FLOAT_EQ(Sequence::create(DelayTime::create(1), DelayTime::create(2), nullptr)->getDuration(),
                    3.0f);
    EXPECT_FLOAT_EQ(Spawn::create(DelayTime::create(1), DelayTime::create(2))->getDuration(), 2.0f);
    EXPECT_FLOAT_EQ(Sequence::create(DelayTime::create(4))->getDuration(), 4.0f);
}

TEST_F(ActionTest, SpawnPadsTheShorterChild) {
    std::vector<float> longer, shorter;
    Spawn* spawn = Spawn::create({Recorder::create(1.0f, &longer), Recorder::create(0.5f, &shorter)});
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.0f);
    spawn->startWithTarget(AddNode());
    for (float t : {0.25f, 0.5f, 1.0f}) spawn->update(t);
    ExpectValues(longer, {0.25f, 0.5f, 1.0f});
    ExpectValues(shorter, {0.5f, 1.0f});
}

TEST_F(ActionTest, RepeatRunsEachCycleToTheEnd) {
    std::vector<float> log;
    Repeat* repeat = Repeat::create(Recorder::create(1.0f, &log), 3);
    repeat->startWithTarget(AddNode());
    for (float t : {0.5f / 3, 1.5f / 3, 1.0f}) repeat->update(t);
    // Cycle ends get their 1 before the next cycle starts.
    ExpectValues(log, {0.5f, 1.0f, 0.5f, 1.0f, 1.0f});
    EXPECT_TRUE(repeat->isDone());

    int calls = 0;
    Node* node = AddNode();
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 3));
    StepFrames(2);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, HugeRepeatCountsAndTheReverseOfARepeatedTurn) {
    // A turn of 360 degrees every 4 s "for ever" as a count, and its reverse on a second node.
    Node* orbit = AddNode();
    Node* pivot = AddNode();
    Repeat* turn = Repeat::create(RotateBy::create(4.0f, 360.0f), 2147483647u);
    orbit->runAction(turn);
    pivot->runAction(turn->reverse());
    StepFrames(1 + 60 * 9);  // first tick is at 0, then 9 s
    EXPECT_NEAR(std::fmod(orbit->getRotation(), 360.0f), 90.0f, 0.01f);
    EXPECT_NEAR(std::fmod(pivot->getRotation(), 360.0f), -90.0f, 0.01f);
    EXPECT_EQ(orbit->numberOfRunningActions(), 1u);

    // Blink of 3 s with one blink, repeated: hidden in the first half of each cycle.
    Node* blinker = AddNode();
    blinker->runAction(Repeat::create(Blink::create(3.0f, 1), 2147483647u));
    StepFrames(1 + 60 * 7);  // 7 s: 1 s into the third cycle
    EXPECT_FALSE(blinker->isVisible());
    StepFrames(60);
    EXPECT_TRUE(blinker->isVisible());
}

TEST_F(ActionTest, RepeatForeverCarriesTheOvershoot) {
    Node* node = AddNode();
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.0f)));
    StepFrames(1);
    StepFrames(3, 0.5f);  // 1.5 s: one full turn and a half
    EXPECT_NEAR(node->getRotation(), 540.0f, 0.01f);
}

TEST_F(ActionTest, EaseCurves) {
    struct Case {
        ActionInterval* action;
        float t;
        float expected;
    };
    std::vector<float> log;
    auto inner = [&] { return Recorder::create(1.0f, &log); };
    const Case cases[] = {
        {EaseIn::create(inner(), 2.0f), 0.5f, 0.25f},
        {EaseOut::create(inner(), 2.0f), 0.25f, 0.5f},
        {EaseInOut::create(inner(), 2.0f), 0.25f, 0.125f},
        {EaseInOut::create(inner(), 2.0f), 0.75f, 0.875f},
        {EaseSineInOut::create(inner()), 0.25f, 0.1464466f},
        {EaseSineInOut::create(inner()), 1.0f, 1.0f},
        {EaseExponentialOut::create(inner()), 1.0f, 1.0f},
        {EaseBackOut::create(inner()), 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        log.clear();
        c.action->startWithTarget(AddNode());
        c.action->update(c.t);
        ExpectValues(log, {c.expected});
    }
    // The reverse of an ease-in of rate 2 eases with rate 1/2.
    auto* reversed = dynamic_cast<EaseIn*>(EaseIn::create(inner(), 2.0f)->reverse());
    ASSERT_NE(reversed, nullptr);
    EXPECT_FLOAT_EQ(reversed->getRate(), 0.5f);
}

TEST_F(ActionTest, MotionAndColourKinds) {
    Node* node = AddNode();
    node->runAction(MoveTo::create(0.0f, Point(300, 40)));  // a zero-time jump
    StepFrames(1);
    EXPECT_EQ(node->getPosition(), Point(300, 40));

    struct Scaled : Node {
        void setScaleX(float s) override {
            ++axisCalls;
            Node::setScaleX(s);
        }
        int axisCalls = 0;
    };
    auto* scaled = MakeAutoreleased<Scaled>();
    scene()->addChild(scaled);
    scaled->runAction(ScaleTo::create(0.0f, 2.0f));
    scaled->setRotation(350);
    scaled->runAction(RotateTo::create(1.0f, 10.0f));  // the short way: +20
    scaled->setOpacity(255);
    scaled->runAction(FadeTo::create(1.0f, 0));
    StepFrames(31);
    EXPECT_EQ(scaled->axisCalls, 1);
    EXPECT_FLOAT_EQ(scaled->getScaleY(), 2.0f);
    EXPECT_NEAR(scaled->getRotation(), 360.0f, 0.01f);
    EXPECT_EQ(scaled->getOpacity(), 127);  // 127.5 truncated

    Node* bezier = AddNode();
    bezier->runAction(BezierBy::create(1.0f, BezierConfig{Point(100, 0), Point(0, 100), Point(100, 100)}));
    StepFrames(31);
    EXPECT_NEAR(bezier->getPositionX(), 50.0f, 0.01f);
    EXPECT_NEAR(bezier->getPositionY(), 75.0f, 0.01f);

    Node* blinker = AddNode();
    blinker->runAction(Sequence::create({Blink::create(0.7f, 7), Hide::create()}));
    StepFrames(3);  // 1/30 s: in the hidden half of the first blink
    EXPECT_FALSE(blinker->isVisible());
    StepFrames(3);
    EXPECT_TRUE(blinker->isVisible());
    StepFrames(60);
    EXPECT_FALSE(blinker->isVisible());
    blinker->runAction(TintTo::create(0.0f, 64, 0, 0));
    StepFrames(1);
    EXPECT_EQ(blinker->getColor(), Color3B(64, 0, 0));
}

TEST_F(ActionTest, BezierToEndsAtItsAbsolutePointsFromAnyStart) {
    // The scratch items' flight: from the start through the start and half the distance to the end.
    const BezierConfig flight{Point(110, 20), Point(10, 20), Point(50, 0)};
    struct Case {
        Point start;
        Point middle;  // at 0.5 s of 1 s
    };
    const Case cases[] = {
        {Point(10, 20), Point(37.5f, 12.5f)},
        {Point(-30, 60), Point(32.5f, 17.5f)},
    };
    // Held by its owner, which runs a copy of it each time.
    Sequence* held = Sequence::create({BezierTo::create(1.0f, flight)});
    held->retain();
    for (const Case& c : cases) {
        Node* node = AddNode();
        node->setPosition(c.start);
        node->runAction(held->clone());
        StepFrames(31);  // the first frame starts the action
        EXPECT_NEAR(node->getPositionX(), c.middle.x, 0.01f) << c.start.x;
        EXPECT_NEAR(node->getPositionY(), c.middle.y, 0.01f) << c.start.x;
        StepFrames(31);
        EXPECT_EQ(node->getPosition(), flight.endPosition) << c.start.x;
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        // Run again from the end point, the curve starts there.
        node->runAction(held->clone());
        StepFrames(31);
        EXPECT_NEAR(node->getPositionX(), 50.0f, 0.01f);
        StepFrames(31);
        EXPECT_EQ(node->getPosition(), flight.endPosition);
    }
    held->release();
    // Made by its initialiser rather than create, it is still a move to absolute points.
    auto* late = MakeAutoreleased<BezierTo>();
    late->initWithDuration(1.0f, flight);
    Node* node = AddNode();
    node->setPosition(Point(10, 20));
    node->runAction(late);
    StepFrames(62);
    EXPECT_EQ(node->getPosition(), flight.endPosition);
}

TEST_F(ActionTest, ManagerTagsPausesAndGameSpeed) {
    Node* node = AddNode();
    Action* fade = node->runAction(FadeTo::create(1.0f, 64));
    fade->setTag(100);
    node->runAction(MoveBy::create(1.0f, Point(60, 0)))->setTag(101);
    EXPECT_EQ(node->getActionByTag(100), fade);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    node->stopActionByTag(100);
    EXPECT_EQ(node->getActionByTag(100), nullptr);

    director().setGameSpeed(0.0f);
    StepFrames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    director().setGameSpeed(1.0f);
    StepFrames(16);  // the first tick (progress 0) was one of the frozen frames
    EXPECT_NEAR(node->getPositionX(), 16.0f, 0.01f);
    node->pauseSchedulerAndActions();
    StepFrames(10);
    EXPECT_NEAR(node->getPositionX(), 16.0f, 0.01f);
    node->resumeSchedulerAndActions();
    StepFrames(10);
    EXPECT_NEAR(node->getPositionX(), 26.0f, 0.01f);
    director().purgeActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsMayStopTheirOwnTargetOrDestroyIt) {
    Node* node = AddNode();
    int later = 0;
    // Stops everything on its node, then starts a new action there from within the pass.
    node->runAction(Sequence::create({DelayTime::create(kFrame), CallFunc::create([&] {
                                          node->stopAllActions();
                                          node->runAction(CallFunc::create([&] { ++later; }));
                                      })}));
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    StepFrames(3);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    // The node removes itself (and is destroyed) by its own action; its other actions go with it.
    Node* doomed = AddNode();
    doomed->runAction(RemoveSelf::create());
    doomed->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    StepFrames(2);
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
}

// A target's actions outgrow the room the manager keeps for them in place while one of them is being
// stepped: those added run in the same pass, one stopped in the pass is not stepped again, the rest go on.
TEST_F(ActionTest, ATargetsActionsMayGrowAndShrinkWithinThePass) {
    Node* node = AddNode();
    std::vector<float> first, added[3];
    Action* stopped = node->runAction(Recorder::create(1.0f, &first));
    node->runAction(Sequence::create({CallFunc::create([&] {
                                          for (std::vector<float>& log : added)
                                              node->runAction(Recorder::create(1.0f, &log));
                                          node->stopAction(stopped);
                                      }),
                                      DelayTime::create(1.0f)}));
    StepFrames(3);
    EXPECT_EQ(first.size(), 1u);
    for (const std::vector<float>& log : added) EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(node->numberOfRunningActions(), 4u);
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    StepFrames(1);
    for (const std::vector<float>& log : added) EXPECT_EQ(log.size(), 3u);
}

}  // namespace
