// The battle's game speed: normal speed times the fast-mode factor, hit-stop frames and the menu pause,
// applied through the application's speed service after every change. A plain value the battle layer
// owns; main thread only.
#pragma once

#include <cstdint>

class CBattleSpeed {
public:
    // Hit-stop frames are kept in 8 bits; longer stops hold at this many frames instead of wrapping.
    static constexpr unsigned kMaxHitStopFrames = 255;

    void NormalSpeed(float speed);
    // Sets the fast-mode factor.
    void SlowSpeed(float factor);
    // Holds the speed at 0 for `frames` calls of Progress (at most kMaxHitStopFrames).
    void HitStop(unsigned frames);
    // The menu pause: speed 0 and the hit-stop count frozen while on.
    void Pause(bool pause);
    // Once per frame from the battle layer: counts a hit-stop frame down, restoring the speed at 0.
    void Progress();
    // Applies speed and pause mode to CAppSpeed.
    void Update();

    float GetNormalSpeed() const { return mNormalSpeed; }
    float GetFastFactor() const { return mFastFactor; }
    unsigned GetHitStopFrames() const { return mHitStopFrames; }
    bool IsPause() const { return mPaused; }

private:
    float mNormalSpeed = 1.0f;
    float mFastFactor = 1.0f;
    uint8_t mHitStopFrames = 0;
    bool mPaused = false;
};
