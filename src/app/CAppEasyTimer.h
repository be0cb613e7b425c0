// A countdown embedded in battle and menu objects: off until started, then seconds counted down by
// Update. An off timer counts as still running for Update's callers.
#pragma once

class CAppEasyTimer {
public:
    CAppEasyTimer() = default;

    // Starts with `seconds` remaining.
    void Initialize(float seconds);
    // Counts dt down; true while the remaining time is not below 0, and always when off.
    bool Update(float dt);
    // On with time not below 0.
    bool IsBusy() const { return mOn && mRemaining >= 0.0f; }
    // On with time above 0.
    bool IsTime() const { return mOn && mRemaining > 0.0f; }
    bool IsEnable() const { return mOn; }
    // Off, 0 remaining.
    void Reset();
    float GetRemaining() const { return mRemaining; }

private:
    float mRemaining = -1.0f;
    bool mOn = false;
};
