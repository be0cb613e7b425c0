// The player's drag on the gun and the launch it gives: tBattleGunPull (direction and length of the drag),
// tBattleGunPower (angle, strength and facing of a shot) and tBattleGunPullParam::gParam, the limits of
// the drag. Plain values; the strength curve is linear from the shortest to the longest pull.
#pragma once

struct tBattleGunPower {
    // Degrees, counter-clockwise from +x.
    float mAngle = 0.0f;
    float mStrength = 0.0f;
    // +1 facing right, -1 facing left.
    float mDirection = 0.0f;
};

struct tBattleGunPullParam {
    // Lengths are in map units, angles in radians.
    float mStartRange;    // a touch farther than this from the gun starts no pull
    float mFireLength;    // a release shorter than this does not fire
    float mCancelLength;  // pulled back past this (after shrinking by more than 5) cancels
    float mMinLength;     // strength mMinStrength at and below this
    float mMaxLength;     // strength mMaxStrength at and above this
    float mMinStrength;
    float mMaxStrength;
    float mCameraLength;    // the camera has moved all the way at this length
    float mMinAngle;        // lowest pull angle when the bullet sets no limit (-15 degrees)
    float mMaxAngle;        // highest pull angle (75 degrees)
    float mValidAngleFrom;  // the pull can fire from this angle (-45 degrees) ...
    float mValidAngleTo;    // ... up to this one (135 degrees)

    static const tBattleGunPullParam gParam;
};

struct tBattleGunPull {
    // Radians: the direction from the finger to the gun.
    float mAngle = 0.0f;
    float mLength = 0.0f;
    // +1 when the gun faces right, -1 when it faces left.
    float mDirection = 0.0f;

    float PullStrength() const { return CalcPullStrength(mLength); }
    // 0.5 up to the shortest pull, rising linearly to 1.0 at the longest and held there.
    static float CalcPullStrength(float length);
    // The length that gives `strength`, not clamped.
    static float CalcPullLength(float strength);
    // Length over the camera length, held within 0 .. 1.
    float PullCameraRate() const;
    tBattleGunPower createPower() const;
    // A launch shown as a drag (the enemy's shots).
    static tBattleGunPull create(const tBattleGunPower& power);
};
