// Motion interpolators: small value objects that turn elapsed time into a position or a number. Owners
// embed one, feed it their frame time and apply the result themselves; nothing here is a node or an
// action. Main thread only (CAppShakeTo draws from lrand48). A duration of 0 or less counts as already
// finished (the end value) rather than dividing by zero.
#pragma once

#include "engine/base/Geometry.h"

// Eased move between two points: start + delta * (1 - (u - 1)^power), u = elapsed / duration capped at 1.
// Even whole powers ease out smoothly; odd powers overshoot (power 3 starts at start + 2 * delta).
class CAppEaseMove {
public:
    void Initialize(float duration, const eng::Point& start, const eng::Point& end, float power);
    // Position at the absolute time (stored as the elapsed time); (0, 0) and no change while inactive.
    eng::Point UpdateDirect(float time);
    // UpdateDirect(elapsed + dt).
    eng::Point Update(float dt);
    eng::Point Finish() const { return mStart + mDelta; }
    void Reset() { mElapsed = 0.0f; }
    bool IsOver() const { return mElapsed > mDuration; }

private:
    eng::Point mStart;
    eng::Point mDelta;
    float mElapsed = 0.0f;
    float mDuration = 0.0f;
    float mPower = 0.0f;
    bool mActive = false;
};

// CAppEaseMove along a bowed path: the eased point plus a bulge across the path that is zero at both ends
// and largest halfway (the bulge's x is built from the path's y and its y from the path's x).
class CAppEaseCurveMove {
public:
    void Initialize(float duration, const eng::Point& start, const eng::Point& end, float curve, float power);
    eng::Point UpdateDirect(float time);
    eng::Point Update(float dt);
    eng::Point Finish() const { return mStart + mDelta; }
    void Reset() { mElapsed = 0.0f; }
    bool IsOver() const { return mElapsed > mDuration; }

private:
    eng::Point mStart;
    eng::Point mDelta;
    eng::Point mBulge;
    float mElapsed = 0.0f;
    float mDuration = 0.0f;
    float mPower = 0.0f;
    bool mActive = false;
};

// Scalar CAppEaseMove.
class CAppEaseMove1 {
public:
    void Initialize(float duration, float start, float end, float power);
    // Clears the motion: elapsed and duration 0, inactive.
    void Terminate();
    // Value at the absolute time; unlike the point form the time is not stored. 0 while inactive.
    float UpdateDirect(float time) const;
    // Advances the elapsed time (only while active) and returns the value there; 0 while inactive.
    float Update(float dt);
    float Finish() const { return mStart + mDelta; }
    void Reset() { mElapsed = 0.0f; }
    bool IsOver() const { return mElapsed > mDuration; }

private:
    float mStart = 0.0f;
    float mDelta = 0.0f;
    float mElapsed = 0.0f;
    float mDuration = 0.0f;
    float mPower = 0.0f;
    bool mActive = false;
};

// There and back: leaves `from`, reaches `to` halfway along the eased time and returns to `from`.
class CAppEaseSinMove1 {
public:
    void Initialize(float duration, float from, float to, float power);
    void Terminate();
    float UpdateDirect(float time) const;
    // Advances the elapsed time even while inactive, then UpdateDirect(elapsed).
    float Update(float dt);
    float Finish() const { return mFrom; }
    void Reset() { mElapsed = 0.0f; }
    bool IsOver() const { return mElapsed > mDuration; }

private:
    float mFrom = 0.0f;
    float mTo = 0.0f;
    float mElapsed = 0.0f;
    float mDuration = 0.0f;
    float mPower = 0.0f;
    bool mActive = false;
};

// Straight move at constant speed between two points.
class CAppLineMove {
public:
    // The fourth argument is accepted for its callers and ignored.
    void Initialize(float duration, const eng::Point& start, const eng::Point& end, float unused);
    // Position at the absolute time (stored); the ratio is capped at 1 but has no lower limit.
    eng::Point UpdateDirect(float time);
    eng::Point Update(float dt);
    eng::Point Finish() const { return mEnd; }
    void Reset() { mElapsed = 0.0f; }
    bool IsOver() const { return mElapsed > mDuration; }

private:
    eng::Point mStart;
    eng::Point mEnd;
    float mElapsed = 0.0f;
    float mDuration = 0.0f;
    bool mActive = false;
};

// Scalar straight move (the fade wipe's opacity ramp).
class CAppLineMove1 {
public:
    void Initialize(float duration, float from, float to, float unused);
    // 0 and no change while inactive.
    float Update(float dt);
    float Finish() const { return mTo; }
    void Reset() { mElapsed = 0.0f; }
    bool IsOver() const { return mElapsed > mDuration; }

private:
    float mFrom = 0.0f;
    float mTo = 0.0f;
    float mElapsed = 0.0f;
    float mDuration = 0.0f;
    bool mActive = false;
};

// Constant speed with a time limit; enabled while the elapsed time has not passed the duration.
class CAppMoveTo1 {
public:
    // duration = |to - from| / speed, or `longest` when that is shorter.
    void Initialize(float speed, float from, float to, float longest);
    // Disables the motion (duration -1).
    void Terminate();
    float Update(float dt);
    bool IsEnable() const { return mElapsed <= mDuration; }

private:
    float mFrom = 0.0f;
    float mTo = 0.0f;
    float mElapsed = 0.0f;
    float mDuration = -1.0f;
};

// Decaying shake about a home point: swings alternate negative and positive with an amplitude that falls
// linearly to 0 over the duration; each pair of swings after the first takes a fresh random direction.
class CAppShakeTo {
public:
    void Initialize(float duration, const eng::Point& home, float amplitude);
    // Clears the active flag only; Update does not look at it (the owner does).
    void Terminate() { mActive = false; }
    // Draws one lrand48 value after every negative swing.
    eng::Point Update(float dt);
    eng::Point Finish() const { return mHome; }
    void Reset() { mElapsed = 0.0f; }
    bool IsOver() const { return mElapsed > mDuration; }
    bool IsActive() const { return mActive; }

private:
    static constexpr float kDefaultDuration = 60.0f;

    eng::Point mHome;
    eng::Point mAmplitude;
    float mElapsed = 0.0f;
    float mDuration = kDefaultDuration;
    bool mActive = false;
    bool mSign = false;
};
