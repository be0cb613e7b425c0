// Monster scripts and motions: the script table (every motion word and timing parameter, which value
// wins), motions sampled at fixed frames, trip legs, standing monsters, and the reactions' flags.
#include "battle/CBattleMoveAction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "battle/CBattleCalc.h"
#include "engine/render/Sprite.h"
#include "support/SceneTestFixture.h"

namespace {

using M = CBattleMoveAction;

// Words are looked for anywhere in the text, in a fixed order of tests, so the order within a
// script does not matter. The timing value is read apart from the kind, which is why a script
// without a known motion can still carry a time.
TEST(CBattleMoveActionScript, EveryWordAndTimingParameter) {
    const struct {
        const char* text;
        M::nMoveKind kind;
        // The unit depends on the kind: seconds for the timed kinds, units per frame for the speed
        // kinds. The same word can mean either, as variable_time gives an eased time for a line
        // but a speed for a pendulum or a trip.
        float time;
        M::nTurnDirection direction;
        // This follows the motion word, not the resulting kind: "trip,const_speed=3" ends up with
        // no motion and still wants an end point.
        bool usesEnd;
    } cases[] = {
        {"", M::kMoveNone, 0.0f, M::kTurnNone, false},
        {"Line,const_time=2", M::kMoveNone, 2.0f, M::kTurnNone, false},  // case-sensitive
        {"line", M::kMoveLineTime, 1.0f, M::kTurnNone, true},
        {"line,const_time=2", M::kMoveLineTime, 2.0f, M::kTurnNone, true},
        {"horizontal,const_speed=2", M::kMoveLineSpeed, 2.0f, M::kTurnNone, true},
        {"vertical,variable_time=1.5", M::kMoveLineEase, 1.5f, M::kTurnNone, true},
        // The kind takes const_time (tested first); the time takes variable_time (read last).
        {"line,const_time=2,variable_time=5", M::kMoveLineTime, 5.0f, M::kTurnNone, true},
        {"variable_time=5,const_time=2,line", M::kMoveLineTime, 5.0f, M::kTurnNone, true},
        {"line,const_time=2,const_speed=3", M::kMoveLineSpeed, 2.0f, M::kTurnNone, true},
        {"rotate", M::kMoveRotateTime, 1.0f, M::kTurnForward, false},
        {"rotate,reverse,const_time=3", M::kMoveRotateTime, 3.0f, M::kTurnReverse, false},
        {"rotate,variable_time=4", M::kMoveRotateTime, 4.0f, M::kTurnForward, false},
        {"rotate,const_speed=2", M::kMoveRotateSpeed, 2.0f, M::kTurnForward, false},
        {"rotate,line", M::kMoveLineTime, 1.0f, M::kTurnNone, true},  // "line" is tested first
        {"pendulum,angle=30,const_time=2", M::kMovePendulumTime, 2.0f, M::kTurnNone, false},
        {"pendulum,variable_time=2", M::kMovePendulumSpeed, 2.0f, M::kTurnNone, false},
        // Pendulum and trip never test "const_speed=".
        {"pendulum,const_speed=2", M::kMoveNone, 2.0f, M::kTurnNone, false},
        {"pendulum,const_speed=2,const_time=1", M::kMovePendulumTime, 1.0f, M::kTurnNone, false},
        {"pendulum", M::kMoveNone, 0.0f, M::kTurnNone, false},
        {"trip,const_time=1", M::kMoveTripTime, 1.0f, M::kTurnNone, true},
        {"trip,variable_time=2", M::kMoveTripSpeed, 2.0f, M::kTurnNone, true},
        {"trip,const_speed=3", M::kMoveNone, 3.0f, M::kTurnNone, true},
        // A value runs to the next ","; what is no number reads 0.
        {"line,const_time=2.5x", M::kMoveLineTime, 2.5f, M::kTurnNone, true},
        {"line,const_time=abc", M::kMoveLineTime, 0.0f, M::kTurnNone, true},
        {"line,const_time=inf", M::kMoveLineTime, 0.0f, M::kTurnNone, true},
        {"line,const_time=1e999", M::kMoveLineTime, 0.0f, M::kTurnNone, true},
    };
    for (const auto& c : cases) {
        const M::tScript s = M::ParseScript(c.text);
        EXPECT_EQ(s.mMoveKind, c.kind) << c.text;
        // Exact comparison works because the expected times, such as 1.5 and 2.5, have exact float
        // values.
        EXPECT_EQ(s.mTime, c.time) << c.text;
        EXPECT_EQ(s.mTurnDirection, c.direction) << c.text;
        EXPECT_EQ(s.mUsesEndPoint, c.usesEnd) << c.text;
    }
    // A null text is read like an empty one and gives no motion.
    EXPECT_EQ(M::ParseScript(nullptr).mMoveKind, M::kMoveNone);
}

// The fields are independent of each other and of any motion word. A missing size is M and a
// missing number is 0.
TEST(CBattleMoveActionScript, ValuesAndSizes) {
    const struct {
        const char* text;
        // Numbers too large for 32 bits stop at the type's limits instead of wrapping: 99999999999
        // becomes 2147483647.
        int32_t turn, level;
        M::nAttackSizeType attack;
        M::nDefenceSizeType defence;
        float angle;
    } cases[] = {
        {"", 0, 0, M::kAttackSizeM, M::kDefenceSizeM, 0.0f},
        {"turn=3,level=12,angle=-45.5", 3, 12, M::kAttackSizeM, M::kDefenceSizeM, -45.5f},
        // Sizes are tested S, M, L: the later-tested one wins, not the later in the text.
        {"attack=S,attack=L", 0, 0, M::kAttackSizeL, M::kDefenceSizeM, 0.0f},
        {"attack=L,attack=S", 0, 0, M::kAttackSizeL, M::kDefenceSizeM, 0.0f},
        {"defence=S,attack=S", 0, 0, M::kAttackSizeS, M::kDefenceSizeS, 0.0f},
        {"defence=L,defence=M", 0, 0, M::kAttackSizeM, M::kDefenceSizeL, 0.0f},
        {"turn=99999999999,level=-99999999999", std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::min(), M::kAttackSizeM, M::kDefenceSizeM, 0.0f},
        {"turn=x,angle=nan", 0, 0, M::kAttackSizeM, M::kDefenceSizeM, 0.0f},
    };
    for (const auto& c : cases) {
        const M::tScript s = M::ParseScript(c.text);
        EXPECT_EQ(s.mAttackTurn, c.turn) << c.text;
        EXPECT_EQ(s.mLevel, c.level) << c.text;
        EXPECT_EQ(s.mAttackSize, c.attack) << c.text;
        EXPECT_EQ(s.mDefenceSize, c.defence) << c.text;
        // This also proves that "nan" was turned into 0, since a NaN would not compare equal to
        // anything.
        EXPECT_EQ(s.mAngle, c.angle) << c.text;
    }
}

// The two sizes differ on purpose, so that an accessor reading the other side's size would give a
// wrong rate.
TEST(CBattleMoveActionScript, SizeRatesFollowTheirOwnSize) {
    M::tInfo info;
    info.mAttackSize = M::kAttackSizeL;
    info.mDefenceSize = M::kDefenceSizeS;
    EXPECT_EQ(info.AttackSizeRateT(), CBattleCalc::MonsterAttackSizeRateT(M::kAttackSizeL));
    EXPECT_EQ(info.AttackSizeRateB(), CBattleCalc::MonsterAttackSizeRateB(M::kAttackSizeL));
    EXPECT_EQ(info.DefenceSizeRateT(), CBattleCalc::MonsterDefenceSizeRateT(M::kDefenceSizeS));
    EXPECT_EQ(info.DefenceSizeRateB(), CBattleCalc::MonsterDefenceSizeRateB(M::kDefenceSizeS));
    // Shows that the two top rates really differ; if they were equal, the checks above could not
    // tell a mix-up of the sizes.
    EXPECT_GT(info.AttackSizeRateT(), info.DefenceSizeRateT());
}

// Line, rotation and pendulum need a time or speed above 0. An empty script counts as usable
// because it has nothing to run.
TEST(CBattleMoveActionScript, MotionsThatCannotRun) {
    const struct {
        const char* text;
        bool usable;
    } cases[] = {
        {"", true},
        {"line,const_speed=0", false},
        {"line,const_speed=-2", false},
        {"rotate,const_time=0", false},
        {"pendulum,variable_time=-1", false},
        {"line,const_time=abc", false},
        {"trip,const_time=0", true},  // a trip leg of no time arrives at once
        {"line,const_speed=0.5", true},
    };
    // The text goes through ParseScript first, so "abc" arrives here as a time of 0 and is refused
    // for that.
    for (const auto& c : cases) EXPECT_EQ(M::IsMotionUsable(M::ParseScript(c.text)), c.usable) << c.text;
}

// Frames of a time that sums exactly, so sampled seconds land on frames.
constexpr float kDt = 0.125f;
// In units or degrees. The tests that step through a computed leg time allow 0.05 instead, because
// their frame times do not sum exactly.
constexpr float kTolerance = 1e-3f;

// Each test builds a monster in the scene, starts its motion, spends one frame of zero length with
// Start and then samples positions at whole multiples of kDt.
class CBattleMoveActionMotion : public engine_testing::SceneTest {
protected:
    // A monster built as the layout reader builds it: node, pivot at `pivotPos`, joint and picture.
    M* Make(const char* script, const eng::Point& end, const eng::Point& pivotPos = eng::Point::zero(),
            const eng::Point& at = eng::Point::zero()) {
        M* monster = M::create();
        eng::Node* pivot = eng::Node::create();
        monster->addChild(pivot);
        pivot->setPosition(pivotPos);
        scene()->addChild(monster);
        monster->setPosition(at);
        eng::Sprite* picture = eng::Sprite::create();
        // The picture hangs on the joint that createJoint returns. Later pJoint() gives back the
        // pivot passed in here, not this joint; the joint itself is reached through pJointNode().
        monster->createJoint(pivot)->addChild(picture);
        monster->registSprite(picture);
        monster->SetScript(M::ParseScript(script));
        monster->SetEndPoint(end);
        // The scene holds the monster, so tests use the pointer freely and never release it.
        return monster;
    }
    // Rounds to whole frames: 1 s is 8 frames and 0.375 s is 3. A time that is no multiple of
    // 0.125 is not kept, as 0.1 s would run one frame of 0.125 s, so such times go to StepFrames
    // directly.
    static void Seconds(float seconds) { StepFrames(static_cast<int>(std::lround(seconds / kDt)), kDt); }
    // The frame on which new actions take their first step, which always has progress 0.
    static void Start() { StepFrames(1, 0.0f); }
};

TEST_F(CBattleMoveActionMotion, LineAtASpeed) {
    // 240 units at 2 units a frame: legs of 240 / 2 / 60 = 2 s, out and back forever.
    M* monster = Make("line,const_speed=2", eng::Point(240, 0));
    // A place off the path, to show that StartMove puts the monster at the start of its line
    // whatever its position was.
    monster->setPosition(eng::Point(50, 50));
    monster->StartMove();
    Start();
    EXPECT_EQ(monster->getPosition(), eng::Point::zero());
    // One sample a second at 120 units a second: the far end at 2 s, home at 4 s, the far end
    // again at 6 s. The last two values show that the motion repeats.
    const float expected[] = {120, 240, 120, 0, 120, 240};
    for (float x : expected) {
        Seconds(1.0f);
        EXPECT_NEAR(monster->getPositionX(), x, kTolerance);
    }
}

TEST_F(CBattleMoveActionMotion, EasedLineAndTimedLine) {
    M* eased = Make("line,variable_time=2", eng::Point(0, 100));
    M* timed = Make("line,const_time=2", eng::Point(0, 100));
    eased->StartMove();
    timed->StartMove();
    Start();
    Seconds(0.5f);
    // A quarter of the leg: linear at 25, the ease-in-out of rate 2 at 2 x 0.25^2 = 12.5.
    EXPECT_NEAR(timed->getPositionY(), 25.0f, kTolerance);
    // A quarter of the way is sampled because the linear and the eased curve meet at the start,
    // the middle and the end, where the two kinds could not be told apart.
    EXPECT_NEAR(eased->getPositionY(), 12.5f, kTolerance);
    Seconds(1.5f);
    EXPECT_NEAR(eased->getPositionY(), 100.0f, kTolerance);
    Seconds(2.0f);
    // 4 s in all: const_time and variable_time give the length of one leg, so the way out and back
    // takes twice that.
    EXPECT_NEAR(eased->getPositionY(), 0.0f, kTolerance);
}

TEST_F(CBattleMoveActionMotion, RotationReverseKeepsThePictureUpright) {
    M* monster = Make("rotate,reverse,const_time=3", eng::Point::zero(), eng::Point(0, 100));
    // A leftover angle that StartMove has to clear; otherwise each reading below would be off by
    // 45 degrees.
    monster->setRotation(45.0f);
    monster->StartMove();
    Start();
    eng::Node* pivot = monster->pJoint();
    // const_time=3 is the time of half a turn, so 1.5 s makes 90 degrees and a full turn takes 6
    // s. The angle runs on to -360 and is not folded back to 0.
    const float expected[] = {-90, -180, -270, -360};
    for (float degrees : expected) {
        Seconds(1.5f);
        EXPECT_NEAR(monster->getRotation(), degrees, kTolerance);
        // The pivot turns by the opposite angle at every moment, so the two cancel out and the
        // picture moves round its circle without tilting.
        EXPECT_NEAR(pivot->getRotation(), -degrees, kTolerance);
    }
}

TEST_F(CBattleMoveActionMotion, RotationAtASpeedUsesTheNodeAgainstThePivot) {
    // d = |(400, 50) - (0, 100)|, the node's place in its parent against the pivot's in the node.
    M* monster = Make("rotate,const_speed=5", eng::Point::zero(), eng::Point(0, 100), eng::Point(400, 50));
    monster->StartMove();
    Start();
    const float d = eng::Point(400, 50).distance(eng::Point(0, 100));
    // The half turn is timed with the length 2 x pi x d. With d about 403.1 that is some 2533
    // units, at 5 a frame and 60 frames a second about 8.44 s.
    const float legSeconds = (d + d) * M::kPi / 5.0f / 60.0f;
    // The leg is cut into 60 equal steps because its length is no multiple of kDt.
    StepFrames(60, legSeconds / 60.0f);
    EXPECT_NEAR(monster->getRotation(), 180.0f, 0.05f);
}

TEST_F(CBattleMoveActionMotion, PendulumSwings) {
    // angle 30 at 2 s: +15 degrees in 1 s, then -30 and +30 degrees in 2 s each, forever.
    M* monster = Make("pendulum,angle=30,const_time=2", eng::Point::zero(), eng::Point(0, -100));
    monster->setRotation(10.0f);
    monster->StartMove();
    Start();
    EXPECT_EQ(monster->getRotation(), 0.0f);
    // The ends of the swings, reached at 1, 3, 5 and 7 s. The first comes after only 1 s because
    // the pendulum starts in the middle and has half the angle to cover.
    const float expected[] = {15, -15, 15, -15};
    Seconds(1.0f);
    EXPECT_NEAR(monster->getRotation(), expected[0], kTolerance);
    for (int i = 1; i < 4; ++i) {
        Seconds(1.0f);
        EXPECT_NEAR(monster->getRotation(), 0.0f, kTolerance);  // mid-swing of the eased leg
        Seconds(1.0f);
        EXPECT_NEAR(monster->getRotation(), expected[i], kTolerance);
    }
}

TEST_F(CBattleMoveActionMotion, PendulumAtASpeedSwingsItsArc) {
    // d = 100 from the pivot: one swing of 60 degrees covers 2 x 100 x pi x 60 / 360 units at 1 a frame.
    M* monster = Make("pendulum,angle=60,variable_time=1", eng::Point::zero(), eng::Point(0, -100));
    monster->StartMove();
    Start();
    // 200 x pi / 6 is about 104.7 units, so at 60 units a second a full swing takes about 1.75 s.
    const float swing = 200.0f * M::kPi * (60.0f / 360.0f) / 1.0f / 60.0f;
    StepFrames(30, swing / 60.0f);  // the first leg takes half a swing
    EXPECT_NEAR(monster->getRotation(), 30.0f, 0.05f);
}

TEST_F(CBattleMoveActionMotion, TripLegsOnEachTurn) {
    M* monster = Make("trip,const_time=1", eng::Point(0, 100));
    EXPECT_TRUE(monster->IsTurnMove());
    monster->StartMove();
    Start();
    // StartMove places a trip at its end point, not at the origin as it does for a line. The first
    // leg therefore leads home and the next one back out.
    EXPECT_EQ(monster->getPosition(), eng::Point(0, 100));
    Seconds(2.0f);
    EXPECT_EQ(monster->getPosition(), eng::Point(0, 100));  // nothing runs until a turn
    // AnimeTurnMove and TurnMove both start one leg from where the monster stands. Each leg is a
    // new action, so Start has to run again before time is counted.
    monster->AnimeTurnMove();
    Start();
    Seconds(0.5f);
    EXPECT_NEAR(monster->getPositionY(), 50.0f, kTolerance);
    Seconds(0.5f);
    EXPECT_NEAR(monster->getPositionY(), 0.0f, kTolerance);
    monster->TurnMove();
    Start();
    Seconds(1.0f);
    EXPECT_NEAR(monster->getPositionY(), 100.0f, kTolerance);
    monster->TurnMove();
    Start();
    Seconds(1.0f);
    EXPECT_NEAR(monster->getPositionY(), 0.0f, kTolerance);

    // At a speed: 240 units at 2 a frame take 2 s.
    M* fast = Make("trip,variable_time=2", eng::Point(240, 0));
    fast->StartMove();
    fast->TurnMove();
    Start();
    Seconds(1.0f);
    // The leg runs from x 240 to 0, so half of its 2 s leaves the monster at 120.
    EXPECT_NEAR(fast->getPositionX(), 120.0f, kTolerance);
    // Other kinds have no legs.
    M* line = Make("line,const_time=1", eng::Point(240, 0));
    line->TurnMove();
    // The line was never started, and TurnMove must not start it.
    EXPECT_FALSE(line->IsMoving());
}

// Motions that cannot run must leave the monster at rest in its start pose, with no action left
// running on it.
TEST_F(CBattleMoveActionMotion, MonstersThatStand) {
    const char* scripts[] = {"line,const_speed=0",
                             "line,const_speed=-1",
                             "rotate,const_speed=0",
                             "rotate,const_time=0",
                             "pendulum,angle=30,variable_time=0",
                             "",
                             "trip"};
    for (const char* script : scripts) {
        M* monster = Make(script, eng::Point(240, 0), eng::Point(0, 100));
        monster->StartMove();
        Start();
        Seconds(1.0f);
        EXPECT_FALSE(monster->IsMoving()) << script;
        // A bare "trip" stays at the origin although its end point is (240, 0). With a timing word
        // a trip is put at its end point even at speed 0, as the last case shows.
        EXPECT_EQ(monster->getPosition(), eng::Point::zero()) << script;
        EXPECT_EQ(monster->getRotation(), 0.0f) << script;
    }
    // A speed line without its end label has no length to cover.
    M* noEnd = Make("line,const_speed=2", eng::Point::zero());
    noEnd->StartMove();
    Start();
    // The end point equals the start, so the length is 0 and no leg is begun, even though the
    // speed itself is valid.
    EXPECT_FALSE(noEnd->IsMoving());
    // A trip at no speed stands at its end point.
    M* trip = Make("trip,variable_time=0", eng::Point(0, 80));
    trip->StartMove();
    Start();
    trip->TurnMove();
    Start();
    Seconds(1.0f);
    // The leg asked for by TurnMove does not run at speed 0, so the monster neither goes home nor
    // jumps there.
    EXPECT_EQ(trip->getPosition(), eng::Point(0, 80));
}

TEST_F(CBattleMoveActionMotion, PauseHoldsTheMotionAndTheRotationPivot) {
    M* monster = Make("rotate,const_time=2", eng::Point::zero(), eng::Point(0, 100));
    monster->StartMove();
    Start();
    Seconds(1.0f);
    monster->PauseMove(true);
    EXPECT_TRUE(monster->IsFlag(M::kFlagPause));
    // A second that must not count: half a turn takes 2 s, so the angle stays at the 90 degrees
    // reached before the pause.
    Seconds(1.0f);
    EXPECT_NEAR(monster->getRotation(), 90.0f, kTolerance);
    // The pivot's counter-turn is an action of its own and has to pause with the monster's. If it
    // ran on, the picture would tilt during the pause.
    EXPECT_NEAR(monster->pJoint()->getRotation(), -90.0f, kTolerance);
    monster->PauseMove(false);
    Seconds(1.0f);
    EXPECT_NEAR(monster->getRotation(), 180.0f, kTolerance);
    EXPECT_NEAR(monster->pJoint()->getRotation(), -180.0f, kTolerance);
    monster->EndMove();
    EXPECT_FALSE(monster->IsMoving());
    // EndMove has to clear the pivot's action too, which IsMoving on the monster alone would not
    // show.
    EXPECT_EQ(monster->pJoint()->numberOfRunningActions(), 0u);
}

// The reactions run one after another on the same monster, so each has to put back the joint and
// picture before the next begins.
TEST_F(CBattleMoveActionMotion, ReactionsSetAndClearTheirFlags) {
    M* monster = Make("", eng::Point::zero());
    eng::Node* joint = monster->pJointNode();
    eng::Sprite* picture = monster->pSprite();

    monster->AnimeShake(true);
    EXPECT_TRUE(monster->IsFlag(M::kFlagShake));
    Seconds(0.25f);
    EXPECT_GT(joint->numberOfRunningActions(), 0u);
    monster->AnimeShake(false);
    EXPECT_FALSE(monster->IsFlag(M::kFlagShake));
    // Stopping in the middle of a shake returns the joint to its place; without that the picture
    // would keep the last shake's shift.
    EXPECT_EQ(joint->getPosition(), eng::Point::zero());
    EXPECT_EQ(joint->numberOfRunningActions(), 0u);

    // Hide: 64 after 0.1 s, back at 255 and the flag cleared after 2.2 s; a second call is ignored.
    monster->AnimeHide(true);
    Start();
    EXPECT_TRUE(monster->IsFlag(M::kFlagHide));
    // One frame of exactly 0.1 s, as Seconds would round it to 0.125.
    StepFrames(1, 0.1f);
    EXPECT_EQ(picture->getOpacity(), 64);
    Seconds(1.0f);
    // Called about 1.1 s in. Had it restarted the effect, the end would move to about 3.3 s and
    // the flag would still be set at the 2.225 s reached below.
    monster->AnimeHide(true);
    Seconds(1.125f);
    EXPECT_EQ(picture->getOpacity(), 255);
    EXPECT_FALSE(monster->IsFlag(M::kFlagHide));
    monster->AnimeHide(true);
    Start();
    // Cancelling works at once: flag, opacity and the tagged action are checked without another
    // frame.
    monster->AnimeHide(false);
    EXPECT_FALSE(monster->IsFlag(M::kFlagHide));
    EXPECT_EQ(picture->getOpacity(), 255);
    EXPECT_EQ(picture->getActionByTag(M::kTagHide), nullptr);

    monster->AnimeErase(true);
    Start();
    Seconds(0.5f);
    EXPECT_EQ(picture->getOpacity(), 0);
    // The picture stays invisible until this call, which brings the full opacity back without a
    // fade.
    monster->AnimeErase(false);
    EXPECT_EQ(picture->getOpacity(), 255);

    // A hit pauses the motion and slips the joint; stopping puts both back.
    monster->AnimeHit(true, eng::Point(5, -3));
    EXPECT_TRUE(monster->IsFlag(M::kFlagPause));
    Seconds(0.125f);
    // The slip given to AnimeHit is the joint's own shift, so the monster's path position is not
    // touched and the motion can go on from where it paused.
    EXPECT_EQ(joint->getPosition(), eng::Point(5, -3));
    monster->StopAnime();
    EXPECT_FALSE(monster->IsFlag(M::kFlagPause));
    EXPECT_EQ(joint->getPosition(), eng::Point::zero());

    monster->AnimeBound(true);
    Start();
    Seconds(0.125f);
    EXPECT_NE(joint->getScaleX(), 1.0f);
    monster->AnimeBound(false);
    EXPECT_EQ(joint->getScaleX(), 1.0f);
    EXPECT_EQ(joint->numberOfRunningActions(), 0u);
}

// Both monsters get the same call except for the last argument, which decides whether the pause
// set at the start is lifted when the picture has popped in.
TEST_F(CBattleMoveActionMotion, AppearPopsInAndResumesOnlyWhenAsked) {
    M* resumed = Make("", eng::Point::zero());
    M* held = Make("", eng::Point::zero());
    resumed->AnimeAppear(0.5f, true);
    held->AnimeAppear(0.5f, false);
    Start();
    EXPECT_TRUE(resumed->IsFlag(M::kFlagPause));
    EXPECT_EQ(resumed->pJointNode()->getScaleX(), 0.0f);
    Seconds(0.75f);
    // The picture overshoots: it grows from nothing to double size by 0.75 s and is back at its
    // normal size by 1.125 s.
    EXPECT_NEAR(resumed->pJointNode()->getScaleX(), 2.0f, kTolerance);
    Seconds(0.375f);
    EXPECT_NEAR(resumed->pJointNode()->getScaleX(), 1.0f, kTolerance);
    EXPECT_FALSE(resumed->IsFlag(M::kFlagPause));
    // The animation is over but the pause stays, so the caller has to release this monster when it
    // should move.
    EXPECT_TRUE(held->IsFlag(M::kFlagPause));
}

// The reactions work on the joint and picture, so without them they must return before setting a
// flag; nothing would ever clear a flag set for an animation that does not run.
TEST_F(CBattleMoveActionMotion, WithoutAJointReactionsDoNothing) {
    M* bare = M::create();
    scene()->addChild(bare);
    bare->AnimeShake(true);
    bare->AnimeHide(true);
    Start();
    bare->AnimeHit(true, eng::Point(1, 1));
    bare->AnimeAppear(0.0f, false);
    EXPECT_FALSE(bare->IsFlag(M::kFlagShake | M::kFlagHide | M::kFlagPause));
    EXPECT_EQ(bare->pJoint(), nullptr);
    // Without a joint there is no place to convert, so both position calls give zero.
    EXPECT_EQ(bare->PositionN(nullptr), eng::Point::zero());
    EXPECT_EQ(bare->JointPositionN(nullptr), eng::Point::zero());
    // The joint is made once.
    eng::Node* pivot = eng::Node::create();
    bare->addChild(pivot);
    eng::Node* joint = bare->createJoint(pivot);
    // The second call returns the first joint and ignores its argument, so the scene does not
    // become the pivot.
    EXPECT_EQ(bare->createJoint(scene()), joint);
    EXPECT_EQ(bare->pJoint(), pivot);
}

TEST_F(CBattleMoveActionMotion, PicturePositionsThroughThePivot) {
    M* monster = Make("", eng::Point::zero(), eng::Point(0, 100), eng::Point(400, 50));
    // With nullptr the place is given in the world: (400, 50) + (0, 100) = (400, 150). With a node
    // it is given in that node's space, so for the monster itself only the pivot's (0, 100)
    // remains.
    EXPECT_EQ(monster->JointPositionN(nullptr), eng::Point(400, 150));
    EXPECT_EQ(monster->PositionN(nullptr), eng::Point(400, 150));
    EXPECT_EQ(monster->PositionN(monster), eng::Point(0, 100));
    EXPECT_EQ(monster->JointPositionN(monster), eng::Point(0, 100));
}

}  // namespace
