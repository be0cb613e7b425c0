// The drag-to-launch tables and the flight curve: strength, inverse and camera rate of a pull; the plain
// curve against its height at x, the wave's start and sideways offset, the rising and falling reports,
// bounce and reflection re-launches, the strength search and the mirrored mode.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "BattleFixture.h"
#include "battle/CBulletMath.h"
#include "battle/tBattleGunPull.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(GunPull, StrengthLengthAndCameraTables) {
    struct Case {
        float length;
        float strength;
    };
    for (const Case& c : {Case{0, 0.5f}, Case{29.9f, 0.5f}, Case{30, 0.5f}, Case{190, 0.75f}, Case{350, 1.0f},
                          Case{1000, 1.0f}}) {
        EXPECT_FLOAT_EQ(tBattleGunPull::CalcPullStrength(c.length), c.strength) << c.length;
        EXPECT_FLOAT_EQ((tBattleGunPull{0.0f, c.length, 1.0f}.PullStrength()), c.strength) << c.length;
    }
    // The inverse is not clamped.
    EXPECT_FLOAT_EQ(tBattleGunPull::CalcPullLength(0.25f), -130.0f);

    for (const Case& c : {Case{-5, 0.0f}, Case{0, 0.0f}, Case{25, 0.5f}, Case{50, 1.0f}, Case{80, 1.0f}}) {
        EXPECT_FLOAT_EQ((tBattleGunPull{0.0f, c.length, 1.0f}.PullCameraRate()), c.strength) << c.length;
    }
}

TEST(GunPull, PowerAndBackGiveTheDragAgain) {
    for (float length = 30.0f; length <= 350.0f; length += 40.0f) {
        for (float angle : {-0.5f, 0.0f, 1.2f, 2.9f}) {
            const tBattleGunPull pull{angle, length, -1.0f};
            const tBattleGunPower power = pull.createPower();
            EXPECT_NEAR(power.mAngle, angle * 180.0f / kPi, 1e-4f);
            EXPECT_EQ(power.mDirection, -1.0f);
            const tBattleGunPull back = tBattleGunPull::create(power);
            EXPECT_NEAR(back.mAngle, angle, 1e-6f);
            EXPECT_NEAR(back.mLength, length, 1e-3f) << length;
            EXPECT_EQ(back.mDirection, -1.0f);
        }
    }
}

class CurveTest : public battle_test::BattleDataTest {
protected:
    // One bullet row per case: speed k, gravity g, time factor m, wave kind, rate and amplitude, and
    // the end rule.
    void SetUp() override {
        Load(eMasterTable::kBullet1, R"([
            {"id": "tm0001", "speed": 2.0, "gravity": -50.0, "timeScale": 1.5},
            {"id": "tm0002", "speed": 100.0, "gravity": 0.0, "timeScale": 1.0},
            {"id": "tm0003", "speed": 100.0, "gravity": 0.0, "timeScale": 1.0, "wave": 1, "waveRate": 900,
             "waveAmplitude": 12.0},
            {"id": "tm0004", "speed": 100.0, "gravity": 0.0, "timeScale": 1.0, "wave": 2, "waveRate": 900,
             "waveAmplitude": 12.0},
            {"id": "tm0005", "speed": 600.0, "gravity": -400.0, "timeScale": 1.0}
        ])");
    }
    CBulletMath Launch(const char* id, float degrees, float strength, eng::Point origin = {100, 200},
                       float facing = 1.0f) {
        tBulletParamEx bullet;
        bullet.mParam = mMaster->pBullet(id);
        EXPECT_NE(bullet.mParam, nullptr) << id;
        CBulletMath math;
        math.Initialize(bullet, tBattleGunPower{degrees, strength, facing}, origin);
        return math;
    }
};

TEST_F(CurveTest, PlainCurveAndItsHeightAtX) {
    const CBulletMath math = Launch("tm0001", 30.0f, 0.8f);
    const float vx = static_cast<float>(std::cos(30.0 * std::numbers::pi / 180.0)) * 0.8f;
    const float vy = static_cast<float>(std::sin(30.0 * std::numbers::pi / 180.0)) * 0.8f;
    for (float t : {0.0f, 0.5f, 2.0f}) {
        const float d = t * 1.5f;
        const eng::Point p = math.CalcPos(t, true);
        EXPECT_FLOAT_EQ(p.x, 100.0f + 2.0f * vx * d) << t;
        EXPECT_FLOAT_EQ(p.y, 200.0f - 50.0f * d * d + 2.0f * vy * d) << t;
        // Without the flag the time factor is left out.
        EXPECT_FLOAT_EQ(math.CalcPos(d, false).y, p.y) << t;
        EXPECT_NEAR(math.CalcPosY(p.x), p.y, 1e-3f) << t;
    }
    // No wave kind: Calc gives the plain point; the angle is the flight's, clockwise positive.
    eng::Point plain;
    const tPosAngle pa = math.Calc(0.0f, &plain);
    EXPECT_EQ(pa.mPos, plain);
    EXPECT_EQ(pa.mPos, math.CalcPos(0.0f, true));
    EXPECT_LT(pa.mAngle, 0.0f);
    // The wave start: 28 units along the launch.
    EXPECT_FLOAT_EQ(math.CalcFirstLengthTime(32.0f, 1.0f / 24.0f), 28.0f / (2.0f * 0.8f * 1.5f));
    // A launch that does not move starts its wave at once.
    EXPECT_EQ(Launch("tm0001", 30.0f, 0.0f).CalcFirstLengthTime(0, 0), 0.0f);
}

TEST_F(CurveTest, WaveStartsAfterTwentyEightUnitsAcrossTheFlight) {
    for (const char* id : {"tm0003", "tm0004"}) {
        const CBulletMath math = Launch(id, 30.0f, 1.0f);
        const float start = math.CalcFirstLengthTime(0, 0);
        EXPECT_FLOAT_EQ(start, 0.28f);
        eng::Point plain;
        EXPECT_EQ(math.Calc(start, &plain).mPos, plain) << id;
        // 0.1 s after the start at 900 degrees a second: a quarter turn of the wave.
        const float t = start + 0.1f;
        const eng::Point p = math.Calc(t, &plain).mPos;
        const eng::Point offset(p.x - plain.x, p.y - plain.y);
        const float flight = 30.0f * kPi / 180.0f;
        const float along = offset.x * std::cos(flight) + offset.y * std::sin(flight);
        const float across = -offset.x * std::sin(flight) + offset.y * std::cos(flight);
        if (std::string(id) == "tm0003") {
            EXPECT_NEAR(along, 0.0f, 1e-3f);
            EXPECT_NEAR(across, 12.0f, 1e-3f);
        } else {
            // The circle: (A cos, A sin) of the phase, turned with the flight.
            EXPECT_NEAR(along, 12.0f * std::cos(kPi / 2.0f), 1e-3f);
            EXPECT_NEAR(across, 12.0f, 1e-3f);
        }
    }
}

TEST_F(CurveTest, RisingAndFallingByFlightDirection) {
    struct Case {
        float degrees;
        bool rising;
        bool falling;
    };
    for (const Case& c : {Case{225.0f, false, true}, Case{180.0f, true, false}, Case{45.0f, true, false},
                          Case{-30.0f, false, true}}) {
        // At height 200 the float cosine's tiny y of 180 degrees rounds away: straight left is y = 0.
        const CBulletMath math = Launch("tm0002", c.degrees, 1.0f, {0, 200});
        bool rising = !c.rising;
        bool falling = !c.falling;
        math.Calc(0.5f, nullptr, &rising, &falling);
        EXPECT_EQ(rising, c.rising) << c.degrees;
        EXPECT_EQ(falling, c.falling) << c.degrees;
    }
}

TEST_F(CurveTest, BoundAndReflectRelaunchFromThePlainPoint) {
    CBulletMath bound = Launch("tm0003", 30.0f, 0.7f, {100, 200}, -1.0f);
    const eng::Point at = bound.CalcPos(0.5f, true);
    bound.Bound(0.5f, 20.0f);
    EXPECT_EQ(bound.Origin(), at);
    EXPECT_NEAR(bound.Angle(), 10.0f * kPi / 180.0f, 1e-5f);
    EXPECT_EQ(bound.Strength(), 0.7f);
    EXPECT_EQ(bound.Facing(), -1.0f);

    CBulletMath reflect = Launch("tm0002", -45.0f, 0.7f, {100, 200}, -1.0f);
    const eng::Point hit = reflect.CalcPos(0.5f, true);
    reflect.Reflect(0.5f, eng::Point(0.0f, 3.0f));
    EXPECT_EQ(reflect.Origin(), hit);
    EXPECT_NEAR(reflect.Angle(), 45.0f * kPi / 180.0f, 1e-5f);
    EXPECT_EQ(reflect.Strength(), 0.7f);
    EXPECT_EQ(reflect.Facing(), -1.0f);
    // The new curve starts where the old one was.
    EXPECT_EQ(reflect.CalcPos(0.0f, true), hit);
}

TEST_F(CurveTest, StrengthSearch) {
    const float angle = 135.0f * kPi / 180.0f;
    const eng::Point origin(900, 300);
    // A target on the low curve: low at once.
    {
        CBulletMath math = Launch("tm0005", 0.0f, 0.0f);
        CBulletMath low = Launch("tm0005", 135.0f, 0.1f, origin);
        const eng::Point target = low.CalcPos(0.8f, true);
        EXPECT_EQ(math.CalcStrength(angle, origin, target, 0.1f, 1.0f), 0.1f);
        EXPECT_EQ(math.Origin(), origin);
        EXPECT_EQ(math.Angle(), angle);
    }
    // Anywhere else the narrowing lands close to the strength that reaches the target.
    for (float strength : {0.37f, 0.73f, 0.98f}) {
        CBulletMath math = Launch("tm0005", 0.0f, 0.0f);
        const eng::Point target = Launch("tm0005", 135.0f, strength, origin).CalcPos(0.6f, true);
        const float found = math.CalcStrength(angle, origin, target, 0.1f, 1.0f);
        EXPECT_NEAR(found, strength, 0.005f) << strength;
    }
    // Without horizontal speed there is no height at x; a launch near vertical misses every try by
    // more than the cap, and the search still ends with a number.
    EXPECT_TRUE(std::isnan(Launch("tm0005", 30.0f, 0.0f, origin).CalcPosY(100.0f)));
    CBulletMath vertical = Launch("tm0005", 0.0f, 0.0f);
    const float found = vertical.CalcStrength(kPi / 2.0f, origin, {800, 400}, 0.1f, 1.0f);
    EXPECT_TRUE(std::isfinite(found));
}

TEST_F(CurveTest, MirroredModeRunsTheCurveBackAboutTheMirror) {
    CBulletMath math = Launch("tm0001", 60.0f, 0.9f);
    EXPECT_FALSE(math.IsReverse());
    math.InitReverse(2.0f, eng::Point(500, 0));
    EXPECT_TRUE(math.IsReverse());
    eng::Point plain;
    const tPosAngle forward = math.Calc(1.5f);
    const tPosAngle back = math.CalcReverse(2.5f, &plain);
    EXPECT_FLOAT_EQ(back.mPos.x, 1000.0f - forward.mPos.x);
    EXPECT_FLOAT_EQ(back.mPos.y, forward.mPos.y);
    EXPECT_FLOAT_EQ(plain.x, back.mPos.x);
    EXPECT_FLOAT_EQ(back.mAngle, CBulletMath::RotReverse(forward.mAngle));
    // Left-to-right mirror of a node rotation.
    EXPECT_FLOAT_EQ(CBulletMath::RotReverse(-30.0f), 30.0f);
    EXPECT_FLOAT_EQ(CBulletMath::RotReverse(30.0f), 330.0f);
}

}  // namespace
