// The flight curve: plain point, wave, height at x, re-launches, the strength search and mirroring.
#include "battle/CBulletMath.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>

#include "app/CAppTool.h"
#include "battle/tBattleGunPull.h"

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr double kPiD = std::numbers::pi;
}  // namespace

// Without a bullet record this and the two getters below give 0, which leaves every point of the
// curve at its origin.
float CBulletMath::SpeedFactor() const {
    return mBullet.mParam ? mBullet.mParam->SpeedFactor() : 0.0f;
}

float CBulletMath::Gravity() const {
    return mBullet.mParam ? mBullet.mParam->VerticalAccel() : 0.0f;
}

float CBulletMath::TimeFactor() const {
    return mBullet.mParam ? mBullet.mParam->TimeScale() : 0.0f;
}

// Strength and facing keep their old values here; _Init2 sets both.
void CBulletMath::Init(const tBulletParamEx& bullet) {
    mBullet = bullet;
    mVelocityX = 0.0f;
    mVelocityY = 0.0f;
    mOrigin = eng::Point();
    mAngle = 0.0f;
    mReverse = false;
    mReverseTime = 0.0f;
    mReverseX = 0.0f;
    mWaveStart = 0.0f;
}

void CBulletMath::_Init2(float angleDegrees, float strength, const eng::Point& origin, float facing) {
    mAngle = angleDegrees * kPi / 180.0f;
    mVelocityX = static_cast<float>(std::cos(static_cast<double>(mAngle))) * strength;
    mVelocityY = static_cast<float>(std::sin(static_cast<double>(mAngle))) * strength;
    mOrigin = origin;
    mStrength = strength;
    mFacing = facing;
    const float speed = std::fabs(SpeedFactor() * strength * TimeFactor());
    // The time comes from the launch speed alone, without gravity: at 140 map units per second the
    // wave starts after 28 / 140 = 0.2 s.
    mWaveStart = speed < kWaveStartEpsilon ? 0.0f : kWaveStartLength / speed;
}

void CBulletMath::Init2(const tBattleGunPower& power, const eng::Point& origin) {
    _Init2(power.mAngle, power.mStrength, origin, power.mDirection);
}

void CBulletMath::Initialize(const tBulletParamEx& bullet, const tBattleGunPower& power,
                             const eng::Point& origin) {
    Init(bullet);
    Init2(power, origin);
}

// The gravity term has no factor of one half, and CalcPosY must keep the same form or aim and
// flight would part. With k = 1, velocity (10, 10), gravity -5 and d = 1 the point is the origin
// plus (10, 5).
eng::Point CBulletMath::CalcPos(float t, bool timeFactor) const {
    const float d = timeFactor ? t * TimeFactor() : t;
    const float k = SpeedFactor();
    return eng::Point(mOrigin.x + k * mVelocityX * d, mOrigin.y + Gravity() * d * d + k * mVelocityY * d);
}

float CBulletMath::DirectionAngle(float t, eng::Point* direction) const {
    // At t = 0 this point lies on the curve extended backwards, so a direction exists at launch
    // too.
    const eng::Point p0 = CalcPos(t - kDirectionStep, true);
    const eng::Point p1 = CalcPos(t, true);
    *direction = eng::Point(p1.x - p0.x, p1.y - p0.y);
    return static_cast<float>(
        std::atan2(static_cast<double>(direction->y), static_cast<double>(direction->x)));
}

tPosAngle CBulletMath::Calc(float t, eng::Point* plain, bool* rising, bool* falling) const {
    eng::Point direction;
    const float theta = DirectionAngle(t, &direction);
    eng::Point p = CalcPos(t, true);
    if (plain) *plain = p;

    const int wave = mBullet.mParam ? mBullet.mParam->WaveKind() : kWaveNone;
    const float elapsed = t - mWaveStart;
    // A missing record gives kWaveNone above, so mParam is not null inside this branch.
    if ((wave == kWaveSine || wave == kWaveCircle) && elapsed > 0.0f) {
        // WaveRate is in degrees per second: 180 for 0.5 s gives a phase of 90 degrees, where the
        // sine offset is the full amplitude.
        const float phase = elapsed * mBullet.mParam->WaveRate() * kPi / 180.0f;
        const float amplitude = mBullet.mParam->WaveAmplitude();
        const eng::Point offset(wave == kWaveCircle ? amplitude * std::cos(phase) : 0.0f,
                                amplitude * std::sin(phase));
        // Counter-clockwise by the flight angle: the offset's y axis stands across the flight.
        const float c = std::cos(theta);
        const float s = std::sin(theta);
        p.x += offset.x * c - offset.y * s;
        p.y += offset.x * s + offset.y * c;
    }

    const float degrees = theta * 180.0f / kPi;
    // Level flight counts as rising and not as falling.
    if (rising) *rising = degrees >= 0.0f;
    if (falling) *falling = direction.y < 0.0f;
    // The sign turns because atan2 counts counter-clockwise: a climb of 30 degrees gives -30.
    return {p, -degrees};
}

float CBulletMath::CalcPosY(float x) const {
    const float speed = SpeedFactor() * mVelocityX;
    // A vertical launch has no height at x; the strength search counts the NaN as a miss.
    if (std::fabs(speed) < kVerticalEpsilon) return std::numeric_limits<float>::quiet_NaN();
    // Solves the horizontal part of CalcPos for d, which is time already scaled, so the time
    // factor plays no part. An x behind the launch gives a negative d and a height on the curve
    // extended backwards.
    const float d = (x - mOrigin.x) / speed;
    return mOrigin.y + Gravity() * d * d + SpeedFactor() * mVelocityY * d;
}

// The new curve passes its origin at t = 0, so the caller's clock has to start again after this.
// Strength is kept as launched: speed gained in a fall is not carried over.
void CBulletMath::Bound(float t, float turn) {
    eng::Point direction;
    const float degrees = DirectionAngle(t, &direction) * 180.0f / kPi;
    const eng::Point origin = CalcPos(t, true);
    _Init2(degrees + mFacing * turn, mStrength, origin, mFacing);
}

void CBulletMath::Reflect(float t, const eng::Point& normal) {
    const eng::Point p0 = CalcPos(t - kDirectionStep, true);
    const eng::Point p1 = CalcPos(t, true);
    // The step and the new origin are taken from the old curve, so both must be read before _Init2
    // overwrites it.
    const eng::Point r = CAppTool::Reflect(eng::Point(p1.x - p0.x, p1.y - p0.y), normal);
    const float degrees =
        static_cast<float>(std::atan2(static_cast<double>(r.y), static_cast<double>(r.x)) * 180.0 / kPiD);
    _Init2(degrees, mStrength, p1, mFacing);
}

// Narrows the range around the best of five evenly spaced strengths. From 0 to 100 it tries 0, 25,
// 50, 75 and 100; if 50 misses least, the next pass covers 12.5 to 87.5.
float CBulletMath::CalcStrength(float angle, const eng::Point& origin, const eng::Point& target, float low,
                                float high) {
    static constexpr float kTries[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    // Each pass keeps 75% of the range around the best strength.
    static constexpr float kKeep = 0.75f;
    mOrigin = origin;
    mAngle = angle;
    const float givenLow = low;
    const float givenHigh = high;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (int pass = 0; pass < kStrengthPasses; ++pass) {
        const float range = high - low;
        float best = -1.0f;
        float bestMiss = kStrengthMissCap;
        for (size_t i = 0; i < std::size(kTries); ++i) {
            const float strength = low + range * kTries[i];
            mVelocityX = c * strength;
            mVelocityY = s * strength;
            // A NaN miss fails both comparisons below, so such a try is never taken as the best.
            const float miss = std::fabs(target.y - CalcPosY(target.x));
            if (i == 0) {
                if (miss < kStrengthMissCap) {
                    best = strength;
                    bestMiss = miss;
                }
            } else if (miss < bestMiss) {
                best = strength;
                bestMiss = miss;
            }
        }
        if (bestMiss < kStrengthHit) return best;
        const float half = range * kKeep * 0.5f;
        // The limits are the caller's bounds and not those of the last pass, so the window can
        // slide back over strengths an earlier pass had dropped.
        const float newLow = std::fmax(best - half, givenLow);
        const float newHigh = std::fmin(best + half, givenHigh);
        if (std::fabs(newLow - newHigh) < kStrengthClose) return (newLow + newHigh) / 2.0f;
        low = newLow;
        high = newHigh;
    }
    // Twenty passes shrink an unclamped range to about 0.3% of its width, so a range of 100 ends
    // about 0.3 wide and its middle is returned.
    return (low + high) / 2.0f;
}

void CBulletMath::InitReverse(float mirrorTime, const eng::Point& mirror) {
    mReverse = true;
    mReverseTime = mirrorTime;
    mReverseX = mirror.x;
}

// With mirror time 2 and mirror x 100, t = 2.5 reads the curve at 1.5, and a point there at x = 90
// comes out at 110.
tPosAngle CBulletMath::CalcReverse(float t, eng::Point* plain) const {
    tPosAngle result = Calc(2.0f * mReverseTime - t, plain);
    result.mPos.x = 2.0f * mReverseX - result.mPos.x;
    if (plain) plain->x = 2.0f * mReverseX - plain->x;
    result.mAngle = RotReverse(result.mAngle);
    return result;
}

// Running backwards and mirroring x together turn only the vertical direction round, so the result
// is the negated angle up to a full turn: 30 gives 330 and -30 gives 30.
float CBulletMath::RotReverse(float angle) {
    const float a = angle < 0.0f ? -90.0f : 90.0f;
    return 2.0f * a - angle + 180.0f;
}
