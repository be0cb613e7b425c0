/*
 * Steps the movers and the value interpolator through fixed times and compares the results with
 * values worked out by hand. Initialize sets duration and end points, Update adds a time step to
 * the elapsed time, and UpdateDirect takes the time itself. Whether UpdateDirect keeps that time
 * differs between the classes, so a following Update may or may not continue from it. The ease
 * movers here use 1 - (u - 1)^p, where u is the elapsed share of the duration and p the power
 * passed last. IsOver turns true only once the elapsed time has gone past the duration.
 */
#include "app/CAppEaseMove.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/CInterpolateValue.h"

namespace {

TEST(CAppEaseMoveTest, QuarticEaseOutAndEnd) {
    CAppEaseMove move;
    EXPECT_EQ(move.Update(0.5f), eng::Point(0, 0));  // inactive: nothing moves
    move.Initialize(1.0f, {0, 0}, {100, 0}, 4.0f);
    // Half the time gives 1 - (0.5 - 1)^4 = 1 - 0.0625 = 0.9375 of the 100 units.
    EXPECT_FLOAT_EQ(move.Update(0.5f).x, 93.75f);
    EXPECT_FALSE(move.IsOver());
    EXPECT_EQ(move.Update(0.5f), eng::Point(100, 0));
    EXPECT_FALSE(move.IsOver());  // over only strictly after the duration
    EXPECT_EQ(move.Update(0.25f), eng::Point(100, 0));
    EXPECT_TRUE(move.IsOver());
    EXPECT_EQ(move.Finish(), eng::Point(100, 0));
    move.Reset();
    // Reset rewinds the time but keeps the path and the power, so no new Initialize is needed.
    EXPECT_FLOAT_EQ(move.UpdateDirect(0.5f).x, 93.75f);
    EXPECT_FLOAT_EQ(move.Update(0.0f).x, 93.75f);  // UpdateDirect stored the time
}

TEST(CAppEaseMoveTest, OddPowersOvershoot) {
    CAppEaseMove move;
    move.Initialize(1.0f, {10, 10}, {20, 30}, 3.0f);
    // An odd power keeps the sign: at u = 0 the share is 1 - (-1)^3 = 2. The point therefore lies
    // two whole distances from the start, at 10 + 2 * 10 and 10 + 2 * 20.
    EXPECT_EQ(move.UpdateDirect(0.0f), eng::Point(30, 50));
}

TEST(CAppEaseMoveTest, CurveBowsAcrossThePath) {
    CAppEaseCurveMove move;
    EXPECT_EQ(move.Update(0.1f), eng::Point(0, 0));
    move.Initialize(1.0f, {0, 0}, {100, 0}, 1.0f, 4.0f);
    // The eased x passes 50 where (1 - (u - 1)^4) = 0.5.
    const float u = 1.0f - std::pow(0.5f, 0.25f);
    // Here u is about 0.159. Halfway along the path the sideways offset is at its full size, 50
    // for this path of length 100.
    const eng::Point mid = move.UpdateDirect(u);
    EXPECT_NEAR(mid.x, 50.0f, 1e-3f);
    EXPECT_NEAR(mid.y, 50.0f, 1e-3f);
    const eng::Point early = move.UpdateDirect(0.05f);
    EXPECT_GT(early.y, 0.0f);
    EXPECT_LT(early.y, 50.0f);
    const eng::Point end = move.UpdateDirect(1.0f);
    EXPECT_NEAR(end.x, 100.0f, 1e-4f);
    EXPECT_NEAR(end.y, 0.0f, 1e-4f);
    EXPECT_EQ(move.Finish(), eng::Point(100, 0));
    // A vertical path bows along x.
    move.Initialize(1.0f, {0, 0}, {0, 100}, 1.0f, 4.0f);
    EXPECT_NEAR(move.UpdateDirect(u).x, 50.0f, 1e-3f);
    // A zero-length path stays on its point.
    move.Initialize(1.0f, {5, 5}, {5, 5}, 1.0f, 4.0f);
    // A direction found by dividing by the zero length would be NaN, and the comparisons below
    // would fail on it.
    const eng::Point still = move.UpdateDirect(0.3f);
    EXPECT_NEAR(still.x, 5.0f, 1e-5f);
    EXPECT_NEAR(still.y, 5.0f, 1e-5f);
}

TEST(CAppEaseMoveTest, ScalarEaseAndTerminate) {
    CAppEaseMove1 move;
    EXPECT_EQ(move.Update(0.5f), 0.0f);
    move.Initialize(2.0f, 10.0f, 20.0f, 2.0f);
    // Half of the 2 s gives 1 - (0.5 - 1)^2 = 0.75, so 10 + 0.75 * 10 = 17.5.
    EXPECT_FLOAT_EQ(move.UpdateDirect(1.0f), 17.5f);
    EXPECT_FLOAT_EQ(move.Update(1.0f), 17.5f);  // UpdateDirect did not store its time
    // The elapsed time is now 2.5 s of 2 s: the value is held at the end and the move is over.
    EXPECT_FLOAT_EQ(move.Update(1.5f), 20.0f);
    EXPECT_TRUE(move.IsOver());
    move.Terminate();
    EXPECT_FALSE(move.IsOver());
    EXPECT_EQ(move.Update(1.0f), 0.0f);
    // After Terminate, Update gives 0, but Finish still answers with the target.
    EXPECT_EQ(move.Finish(), 20.0f);
}

TEST(CAppEaseMoveTest, SinMoveGoesThereAndBack) {
    CAppEaseSinMove1 move;
    move.Initialize(1.0f, 2.0f, 12.0f, 2.0f);
    // The value is at its start for an eased share of 0, at the far end for 0.5 and back at the
    // start for 1. Finish therefore returns 2, not 12.
    EXPECT_NEAR(move.UpdateDirect(0.0f), 2.0f, 1e-5f);
    // e = 1 - (u - 1)^2 = 0.5 at u = 1 - sqrt(0.5).
    EXPECT_NEAR(move.UpdateDirect(1.0f - std::sqrt(0.5f)), 12.0f, 1e-4f);
    EXPECT_NEAR(move.UpdateDirect(1.0f), 2.0f, 1e-4f);
    EXPECT_EQ(move.Finish(), 2.0f);
    move.Terminate();
    EXPECT_EQ(move.Update(0.5f), 0.0f);
    EXPECT_TRUE(move.IsOver());  // the elapsed time ran on although inactive
}

TEST(CAppEaseMoveTest, LineMoves) {
    CAppLineMove line;
    EXPECT_EQ(line.UpdateDirect(1.0f), eng::Point(0, 0));
    line.Initialize(2.0f, {0, 0}, {10, -20}, 123.0f);
    // A quarter of the 2 s gives a quarter of the way. The last argument, 123, does not bend the
    // line.
    EXPECT_EQ(line.Update(0.5f), eng::Point(2.5f, -5));
    // The share is -1 / 2 = -0.5, which puts the point half the distance behind the start. Times
    // past the end are limited, as the next call shows.
    EXPECT_EQ(line.UpdateDirect(-1.0f), eng::Point(-5, 10));  // no lower limit
    EXPECT_EQ(line.UpdateDirect(5.0f), eng::Point(10, -20));
    // Update has added just 0.5 s, so this rests on UpdateDirect having stored its 5 s.
    EXPECT_TRUE(line.IsOver());
    EXPECT_EQ(line.Finish(), eng::Point(10, -20));

    CAppLineMove1 fade;
    EXPECT_EQ(fade.Update(0.25f), 0.0f);
    EXPECT_FALSE(fade.IsOver());
    fade.Initialize(0.5f, 0.0f, 255.0f, 0.0f);
    EXPECT_FLOAT_EQ(fade.Update(0.25f), 127.5f);
    EXPECT_FLOAT_EQ(fade.Update(0.25f), 255.0f);
    // The step before this one ended exactly on the duration of 0.5 s. This third step goes past
    // it, which IsOver needs.
    EXPECT_FLOAT_EQ(fade.Update(0.25f), 255.0f);
    EXPECT_TRUE(fade.IsOver());
    fade.Reset();
    EXPECT_FLOAT_EQ(fade.Update(0.25f), 127.5f);
}

TEST(CAppEaseMoveTest, ZeroDurationsGiveTheEndValue) {
    CAppLineMove1 fade;
    fade.Initialize(0.0f, 0.0f, 255.0f, 0.0f);
    // Dividing 0 by the duration of 0 would give NaN, so the end value has to be chosen without
    // that division.
    EXPECT_EQ(fade.Update(0.0f), 255.0f);
    CAppEaseMove move;
    move.Initialize(0.0f, {0, 0}, {8, 8}, 4.0f);
    EXPECT_EQ(move.Update(0.0f), eng::Point(8, 8));
    CAppMoveTo1 to;
    // Equal start and target leave no distance to travel, which is the zero duration of this
    // class.
    to.Initialize(100.0f, 5.0f, 5.0f, 2.0f);
    EXPECT_EQ(to.Update(0.0f), 5.0f);
}

TEST(CAppEaseMoveTest, MoveToHasSpeedAndTimeLimit) {
    CAppMoveTo1 move;
    EXPECT_FALSE(move.IsEnable());
    move.Initialize(100.0f, 0.0f, 300.0f, 2.0f);
    // 300 units at speed 100 would take 3 s. The limit cuts that to 2 s, so one second covers half
    // the distance.
    EXPECT_FLOAT_EQ(move.Update(1.0f), 150.0f);  // limited to 2 s
    EXPECT_FLOAT_EQ(move.Update(1.0f), 300.0f);
    EXPECT_TRUE(move.IsEnable());
    // At exactly 2 s the move still counts as enabled; a small step past the end switches it off.
    move.Update(0.01f);
    EXPECT_FALSE(move.IsEnable());
    move.Initialize(100.0f, 0.0f, 100.0f, 2.0f);
    EXPECT_FLOAT_EQ(move.Update(0.5f), 50.0f);  // 1 s at full speed
    move.Terminate();
    EXPECT_FALSE(move.IsEnable());
}

TEST(CAppEaseMoveTest, ShakeAlternatesAndDecaysInFreshDirections) {
    srand48(7);
    CAppShakeTo shake;
    EXPECT_FALSE(shake.IsOver());  // 60 s by default
    shake.Initialize(0.5f, {10, 10}, 8.0f);
    EXPECT_TRUE(shake.IsActive());
    const eng::Point first = shake.Update(0.1f);
    // The first swing goes backwards along x with the factor 1 - 0.1 / 0.5 = 0.8, so x is 10 - 8 *
    // 0.8 = 3.6.
    EXPECT_FLOAT_EQ(first.x, 3.6f);
    EXPECT_FLOAT_EQ(first.y, 10.0f);
    // The new direction came from one draw after the negative swing.
    srand48(7);
    // Seeding again makes this draw equal to the one the shake made in its first Update. The
    // factor 1 / 2^31 brings lrand48 down to the range 0 to 1, and the rest turns it into an
    // angle. The test would go wrong if Initialize drew a number too.
    const float theta = static_cast<float>(lrand48()) * (1.0f / 2147483648.0f) * 2.0f * 3.1415927f;
    const eng::Point second = shake.Update(0.1f);  // positive swing, factor 0.6
    EXPECT_NEAR(second.x, 10.0f + std::cos(theta) * 8.0f * 0.6f, 1e-4f);
    EXPECT_NEAR(second.y, 10.0f + std::sin(theta) * 8.0f * 0.6f, 1e-4f);
    const eng::Point third = shake.Update(0.1f);  // same direction, negative, factor 0.4
    EXPECT_NEAR(third.x, 10.0f - std::cos(theta) * 8.0f * 0.4f, 1e-4f);
    EXPECT_NEAR(third.y, 10.0f - std::sin(theta) * 8.0f * 0.4f, 1e-4f);
    shake.Update(0.25f);
    EXPECT_TRUE(shake.IsOver());
    // Once the 0.5 s are over, further updates stay on the base point for either direction of
    // swing.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shake.Update(0.1f), eng::Point(10, 10));
    shake.Terminate();
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(shake.Finish(), eng::Point(10, 10));
}

TEST(CInterpolateValueTest, CurvesAndControl) {
    CInterpolateValue value;
    value.Start(0.0f, 10.0f, 0.0f, CInterpolate::kLinear);
    // With a duration of 0, Start goes straight to the end value and does not play.
    EXPECT_EQ(value.GetValue(), 10.0f);
    EXPECT_FALSE(value.IsPlaying());
    value.Progress(1.0f);
    EXPECT_EQ(value.GetValue(), 10.0f);

    const struct {
        CInterpolate::tType type;
        float expected;
    } cases[] = {{CInterpolate::kLinear, 5.0f},
                 {CInterpolate::kCubicEaseIn, 1.25f},
                 {CInterpolate::kCubicEaseOut, 8.75f},
                 {CInterpolate::kSineEaseInOut, 5.0f},
                 {static_cast<CInterpolate::tType>(9), 5.0f}};
    // At half the time the cubic curves give 0.5^3 = 0.125 and 1 - 0.125 = 0.875 of the range. The
    // type 9 is none of the four named curves and gives the same middle value as the linear one.
    for (const auto& c : cases) {
        value.Start(0.0f, 10.0f, 2.0f, c.type);
        EXPECT_EQ(value.GetValue(), 0.0f);
        EXPECT_TRUE(value.IsPlaying());
        value.Progress(1.0f);
        EXPECT_NEAR(value.GetValue(), c.expected, 1e-5f) << c.type;
        EXPECT_FLOAT_EQ(value.Rate(), 0.5f);
    }
    // This continues the last case, now 6 s into a duration of 2 s; the rate stops at 1.
    value.Progress(5.0f);
    EXPECT_FLOAT_EQ(value.Rate(), 1.0f);
    EXPECT_FALSE(value.IsPlaying());
    EXPECT_FLOAT_EQ(value.GetValue(), 10.0f);
    value.Start(100.0f, 0.0f, 4.0f, CInterpolate::kCubicEaseOut);
    // End jumps to the final value without any Progress, here on a falling range.
    value.End();
    EXPECT_EQ(value.GetValue(), 0.0f);
    EXPECT_FALSE(value.IsPlaying());
}

}  // namespace
