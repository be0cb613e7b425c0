/*
 * Computes positions and single values over time; the caller applies the results. Initialize
 * stores the end points and duration, and Update adds the frame's time and evaluates the curve.
 * Time beyond the duration is capped, so a finished motion goes on returning its final value until
 * it is restarted or terminated. The eased classes share EaseOut and the straight ones LineRatio,
 * while the shake carries a sign and a random direction from call to call.
 */
#include "app/CAppEaseMove.h"

#include <algorithm>
#include <cmath>

#include "app/CAppTool.h"

namespace {

constexpr float kPi = 3.1415927f;

// Progress 0..1 of `time`; a motion without a positive duration is at its end.
float Progress(float time, float duration) {
    // Written as a negated test so that a NaN duration is caught along with zero and negative
    // ones.
    if (!(duration > 0.0f)) return 1.0f;
    return std::min(time, duration) / duration;
}

// Share 0..1 of a straight move, capped at 1 but not below.
float LineRatio(float time, float duration) {
    if (!(duration > 0.0f)) return 1.0f;
    return std::min(time / duration, 1.0f);
}

// 1 - (u - 1)^power written as the callers' formula: -(powf(u - 1, power) - 1).
float EaseOut(float u, float power) {
    // Needs a positive even whole power to run from 0 to 1, because u - 1 is negative until the
    // end. With power 2, u = 0.5 gives 1 - 0.25 = 0.75, so the motion starts fast and slows down.
    return -(std::pow(u - 1.0f, power) - 1.0f);
}

}  // namespace

void CAppEaseMove::Initialize(float duration, const eng::Point& start, const eng::Point& end, float power) {
    mStart = start;
    mDelta = end - start;
    mElapsed = 0.0f;
    mDuration = duration;
    mPower = power;
    mActive = true;
}

eng::Point CAppEaseMove::UpdateDirect(float time) {
    if (!mActive) return eng::Point::zero();
    // The given time is stored, so a later Update goes on from it.
    mElapsed = time;
    return mStart + mDelta * EaseOut(Progress(time, mDuration), mPower);
}

eng::Point CAppEaseMove::Update(float dt) {
    return UpdateDirect(mElapsed + dt);
}

void CAppEaseCurveMove::Initialize(float duration, const eng::Point& start, const eng::Point& end,
                                   float curve, float power) {
    mStart = start;
    mDelta = end - start;
    // The largest sideways offset, made from the swapped components of the path. A move of (100,
    // 0) with curve 0.4 gives (0, 20), and a negative curve bends to the other side.
    mBulge = eng::Point(0.5f * curve * mDelta.y, 0.5f * curve * mDelta.x);
    mElapsed = 0.0f;
    mDuration = duration;
    mPower = power;
    mActive = true;
}

eng::Point CAppEaseCurveMove::UpdateDirect(float time) {
    if (!mActive) return eng::Point::zero();
    mElapsed = time;
    const eng::Point base = mStart + mDelta * EaseOut(Progress(time, mDuration), mPower);
    const float pathLength = mDelta.length();
    // Share of the path covered so far, by distance and not by time. A path without length counts
    // as finished, which avoids dividing by zero.
    const float f = pathLength > 0.0f ? std::min((base - mStart).length() / pathLength, 1.0f) : 1.0f;
    // The sine is 0 at both ends and 1 halfway, so the curve still meets start and end. For the
    // move (100, 0) with bulge (0, 20), a share of 0.75 gives about (75, 14.1).
    return base + mBulge * std::sin(f * kPi);
}

eng::Point CAppEaseCurveMove::Update(float dt) {
    return UpdateDirect(mElapsed + dt);
}

void CAppEaseMove1::Initialize(float duration, float start, float end, float power) {
    mStart = start;
    mDelta = end - start;
    mElapsed = 0.0f;
    mDuration = duration;
    mPower = power;
    mActive = true;
}

void CAppEaseMove1::Terminate() {
    mElapsed = 0.0f;
    mDuration = 0.0f;
    mActive = false;
}

// Leaves the stored time alone, unlike the point version, so looking up a value does not disturb a
// running Update.
float CAppEaseMove1::UpdateDirect(float time) const {
    if (!mActive) return 0.0f;
    return mStart + mDelta * EaseOut(Progress(time, mDuration), mPower);
}

float CAppEaseMove1::Update(float dt) {
    if (!mActive) return 0.0f;
    mElapsed += dt;
    return UpdateDirect(mElapsed);
}

void CAppEaseSinMove1::Initialize(float duration, float from, float to, float power) {
    mFrom = from;
    mTo = to;
    mElapsed = 0.0f;
    mDuration = duration;
    mPower = power;
    mActive = true;
}

void CAppEaseSinMove1::Terminate() {
    mElapsed = 0.0f;
    mDuration = 0.0f;
    mActive = false;
}

float CAppEaseSinMove1::UpdateDirect(float time) const {
    if (!mActive) return 0.0f;
    const float e = 1.0f - std::pow(Progress(time, mDuration) - 1.0f, mPower);
    // Makes the value travel to mTo and back to mFrom. From 0 to 10 with power 2, half the time
    // gives e = 0.75 and a value of about 7.07, and the end gives 0. The clamp removes the tiny
    // negative sine that rounding of kPi leaves at the end.
    const float s = std::clamp(std::sin(e * kPi), 0.0f, 1.0f);
    return mFrom + (mTo - mFrom) * s;
}

float CAppEaseSinMove1::Update(float dt) {
    mElapsed += dt;
    return UpdateDirect(mElapsed);
}

// The unnamed last argument is ignored; it keeps the argument list the same as that of
// CAppEaseMove.
void CAppLineMove::Initialize(float duration, const eng::Point& start, const eng::Point& end, float) {
    mStart = start;
    mEnd = end;
    mElapsed = 0.0f;
    mDuration = duration;
    mActive = true;
}

eng::Point CAppLineMove::UpdateDirect(float time) {
    if (!mActive) return eng::Point::zero();
    mElapsed = time;
    return mStart + (mEnd - mStart) * LineRatio(time, mDuration);
}

eng::Point CAppLineMove::Update(float dt) {
    return UpdateDirect(mElapsed + dt);
}

void CAppLineMove1::Initialize(float duration, float from, float to, float) {
    mFrom = from;
    mTo = to;
    mElapsed = 0.0f;
    mDuration = duration;
    mActive = true;
}

float CAppLineMove1::Update(float dt) {
    if (!mActive) return 0.0f;
    mElapsed += dt;
    return mFrom + (mTo - mFrom) * LineRatio(mElapsed, mDuration);
}

void CAppMoveTo1::Initialize(float speed, float from, float to, float longest) {
    mFrom = from;
    mTo = to;
    mElapsed = 0.0f;
    const float needed = std::fabs(to - from) / speed;
    // The longest time wins over the speed: 300 units at speed 100 need 3 seconds, but a limit of
    // 2 makes the move run at 150. Speed 0 also ends up at the limit, since an infinite or NaN
    // time fails the comparison.
    mDuration = needed <= longest ? needed : longest;
}

void CAppMoveTo1::Terminate() {
    mElapsed = 0.0f;
    // There is no active flag here; the negative duration makes LineRatio return 1, so Update then
    // gives mTo.
    mDuration = -1.0f;
}

float CAppMoveTo1::Update(float dt) {
    mElapsed += dt;
    return mFrom + (mTo - mFrom) * LineRatio(mElapsed, mDuration);
}

void CAppShakeTo::Initialize(float duration, const eng::Point& home, float amplitude) {
    mHome = home;
    mElapsed = 0.0f;
    mDuration = duration;
    mAmplitude = eng::Point(amplitude, 0.0f);
    mActive = true;
    mSign = false;
}

eng::Point CAppShakeTo::Update(float dt) {
    mElapsed += dt;
    const float r = mElapsed / mDuration;
    // Stays 0 once the duration is over, which puts the result exactly on mHome. Before that the
    // swing shrinks evenly, to half its size at half the time.
    float factor = 0.0f;
    if (r < 0.0f) {
        factor = 1.0f;
    } else if (r <= 1.0f) {
        factor = 1.0f - r;
    }
    const bool positive = mSign;
    // The side changes with every call whatever dt is, so the shake is as fast as the updates
    // come.
    mSign = !mSign;
    const eng::Point result = mHome + mAmplitude * (positive ? factor : -factor);
    // True after a step to the minus side. A new random direction of the same length is then
    // chosen, and the next two calls use it, first plus and then minus. The very first step is
    // horizontal: amplitude 8 with a quarter of the time gone gives mHome - (6, 0).
    if (mSign) {
        const float length = mAmplitude.length();
        const float theta = CAppTool::Rand() * 2.0f * kPi;
        mAmplitude = eng::Point(std::cos(theta), std::sin(theta)) * length;
    }
    return result;
}
