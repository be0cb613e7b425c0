// The closed-form flight curve of a shot: a straight launch at an angle and strength pulled down by the
// bullet's gravity, with an optional wave or circle laid across the flight, re-launched by bounces and
// reflections, the strength search the enemy aims with, and a mirrored mode. Shared by the bullets, the
// aim line and the enemy's aim. A plain value; t is the bullet's own clock in seconds.
#pragma once

#include "data/tBulletParam.h"
#include "engine/base/Geometry.h"

struct tBattleGunPower;

// A point of a curve and its angle (degrees, clockwise positive like a node's rotation).
struct tPosAngle {
    eng::Point mPos;
    float mAngle = 0.0f;
};

class CBulletMath {
public:
    // Wave kinds of the bullet record.
    enum eWave : int { kWaveNone = 0, kWaveSine = 1, kWaveCircle = 2 };
    // The wave starts once the bullet has moved this far along its launch (map units).
    static constexpr float kWaveStartLength = 28.0f;
    // Below this |k x strength x m| the wave starts at once instead of dividing by almost nothing.
    static constexpr float kWaveStartEpsilon = 0.0001f;
    // Below this |k x velocity x| a height at x cannot be computed (a vertical launch): NaN.
    static constexpr float kVerticalEpsilon = 1e-6f;
    // The flight direction is taken over one frame of 1/60 s.
    static constexpr float kDirectionStep = 1.0f / 60.0f;
    // CalcStrength: at most this many narrowing passes, a miss this large or not a number counts as
    // this value, a miss below kStrengthHit (map units) is a hit, and bounds this close are final.
    static constexpr int kStrengthPasses = 20;
    static constexpr float kStrengthMissCap = 100000000.0f;
    static constexpr float kStrengthHit = 1.0f;
    static constexpr float kStrengthClose = 0.001f;

    CBulletMath() = default;
    explicit CBulletMath(const tBulletParamEx& bullet) { Init(bullet); }

    // Copies the bullet; everything else back to rest.
    void Init(const tBulletParamEx& bullet);
    // Launch at `angleDegrees` with `strength` from `origin`; cosine and sine are taken in double.
    void _Init2(float angleDegrees, float strength, const eng::Point& origin, float facing);
    void Init2(const tBattleGunPower& power, const eng::Point& origin);
    void Initialize(const tBulletParamEx& bullet, const tBattleGunPower& power, const eng::Point& origin);

    // The plain curve at t (t x the time factor when `timeFactor`).
    eng::Point CalcPos(float t, bool timeFactor) const;
    // The point with the wave and its angle; `plain` gets the point without the wave, `rising` whether
    // the flight angle is at least 0 and `falling` whether the height decreases.
    tPosAngle Calc(float t, eng::Point* plain = nullptr, bool* rising = nullptr,
                   bool* falling = nullptr) const;
    // The height of the curve at horizontal position x; NaN for a vertical launch.
    float CalcPosY(float x) const;
    // The time the wave starts at (both arguments are not used).
    float CalcFirstLengthTime(float, float) const { return mWaveStart; }

    // Re-launch from the plain point at t, turned by facing x `turn` degrees from the flight direction.
    void Bound(float t, float turn);
    // Re-launch from the plain point at t along the flight direction reflected on `normal`.
    void Reflect(float t, const eng::Point& normal);
    // The strength within [low, high] whose curve from `origin` at `angle` (radians) passes through
    // `target`. Leaves origin, launch angle and the last tried velocities in the curve.
    float CalcStrength(float angle, const eng::Point& origin, const eng::Point& target, float low,
                       float high);

    void InitReverse(float mirrorTime, const eng::Point& mirror);
    bool IsReverse() const { return mReverse; }
    // The curve run backwards from the mirror time and mirrored about the mirror x.
    tPosAngle CalcReverse(float t, eng::Point* plain = nullptr) const;
    static float RotReverse(float angle);

    const tBulletParamEx& Bullet() const { return mBullet; }
    const eng::Point& Origin() const { return mOrigin; }
    float VelocityX() const { return mVelocityX; }
    float VelocityY() const { return mVelocityY; }
    // Radians.
    float Angle() const { return mAngle; }
    float Strength() const { return mStrength; }
    float Facing() const { return mFacing; }

private:
    float SpeedFactor() const;
    float Gravity() const;
    float TimeFactor() const;
    // Flight direction angle in radians over the frame before t (atan2 in double).
    float DirectionAngle(float t, eng::Point* direction) const;

    tBulletParamEx mBullet;
    float mVelocityX = 0.0f;
    float mVelocityY = 0.0f;
    eng::Point mOrigin;
    float mAngle = 0.0f;
    bool mReverse = false;
    float mReverseTime = 0.0f;
    float mReverseX = 0.0f;
    float mStrength = 0.0f;
    float mFacing = 0.0f;
    float mWaveStart = 0.0f;
};
