// A number that moves from one value to another over a duration along one of four curves (the stamina
// gauge's count-up). A plain value object; the owner calls Progress from its frame update.
#pragma once

#include <cstdint>

class CInterpolate {
public:
    // The curve; any other value is treated as linear.
    enum tType : int32_t {
        kLinear = 0,
        kCubicEaseIn = 1,
        kCubicEaseOut = 2,
        kSineEaseInOut = 3,
    };
};

class CInterpolateValue {
public:
    // Stores the motion; the value is `from` when duration > 0, else `to` at once.
    void Start(float from, float to, float duration, CInterpolate::tType type);
    // Jumps to the end when a motion is under way.
    void End();
    bool IsPlaying() const { return mDuration > 0.0f && mDuration > mElapsed; }
    // Elapsed share of the duration, 0..1.
    float Rate() const;
    // Advances by dt and recomputes the value; a motion without a positive duration stays as it is.
    void Progress(float dt);
    float GetValue() const { return mValue; }

private:
    float mValue = 0.0f;
    float mFrom = 0.0f;
    float mTo = 0.0f;
    float mDuration = 0.0f;
    float mElapsed = 0.0f;
    CInterpolate::tType mType = CInterpolate::kLinear;
};
