/*
 * Start stores a motion, and each Progress adds the frame time, turns the elapsed share into an
 * eased share and blends the two end values with it.
 */
#include "app/CInterpolateValue.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kCube = 3.0f;
}  // namespace

void CInterpolateValue::Start(float from, float to, float duration, CInterpolate::tType type) {
    mFrom = from;
    mTo = to;
    mDuration = duration;
    mType = type;
    mElapsed = 0.0f;
    mValue = duration > 0.0f ? from : to;
}

void CInterpolateValue::End() {
    if (mDuration > 0.0f) {
        mElapsed = mDuration;
        mValue = mTo;
    }
}

float CInterpolateValue::Rate() const {
    // Written as a negated test so that a NaN duration also counts as finished and never reaches
    // the division.
    if (!(mDuration > 0.0f)) return 1.0f;
    return std::clamp(mElapsed / mDuration, 0.0f, 1.0f);
}

void CInterpolateValue::Progress(float dt) {
    if (!(mDuration > 0.0f)) {
        mDuration = 0.0f;
        return;
    }
    mElapsed += dt;
    const float r = Rate();
    float e = r;
    switch (mType) {
        case CInterpolate::kCubicEaseIn:
            e = std::pow(r, kCube);
            break;
        case CInterpolate::kCubicEaseOut:
            e = 1.0f - std::pow(1.0f - r, kCube);
            break;
        case CInterpolate::kSineEaseInOut:
            e = (1.0f - std::cos(r * kPi)) * 0.5f;
            break;
        default:
            break;
    }
    // Halfway from 10 to 20 this gives 15 for linear and sine, 11.25 for cubic ease-in and 18.75
    // for cubic ease-out.
    mValue = mFrom + (mTo - mFrom) * e;
}
