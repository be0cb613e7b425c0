// The drag-to-launch arithmetic of the gun and the table of its limits.
#include "battle/tBattleGunPull.h"

#include <numbers>

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

// Values are matched to the fields by position, so their order must follow the declaration.
const tBattleGunPullParam tBattleGunPullParam::gParam = {
    200.0f, 10.0f, 20.0f, 30.0f, 350.0f, 0.5f, 1.0f, 50.0f, -0.261799f, 1.309f, -0.785398f, 2.356194f,
};

float tBattleGunPull::CalcPullStrength(float length) {
    const tBattleGunPullParam& p = tBattleGunPullParam::gParam;
    if (length < p.mMinLength) return p.mMinStrength;
    // Linear between the two limits: a length of 190 is halfway from 30 to 350 and gives 0.75.
    const float s = p.mMinStrength + (p.mMaxStrength - p.mMinStrength) * (length - p.mMinLength) /
                                         (p.mMaxLength - p.mMinLength);
    if (s < p.mMinStrength) return p.mMinStrength;
    if (s > p.mMaxStrength) return p.mMaxStrength;
    return s;
}

float tBattleGunPull::CalcPullLength(float strength) {
    const tBattleGunPullParam& p = tBattleGunPullParam::gParam;
    // The inverse of the linear part of CalcPullStrength: 0.75 gives back 190, while a strength
    // below 0.5 gives less than 30 and can go negative.
    return p.mMinLength +
           (strength - p.mMinStrength) * (p.mMaxLength - p.mMinLength) / (p.mMaxStrength - p.mMinStrength);
}

float tBattleGunPull::PullCameraRate() const {
    const float rate = mLength / tBattleGunPullParam::gParam.mCameraLength;
    if (rate < 0.0f) return 0.0f;
    if (rate > 1.0f) return 1.0f;
    return rate;
}

tBattleGunPower tBattleGunPull::createPower() const {
    // Strength is held within its limits here, so a drag turned into a launch and back by create
    // loses any excess: a length of 400 returns as 350.
    return {mAngle * 180.0f / kPi, PullStrength(), mDirection};
}

tBattleGunPull tBattleGunPull::create(const tBattleGunPower& power) {
    return {power.mAngle * kPi / 180.0f, CalcPullLength(power.mStrength), power.mDirection};
}
