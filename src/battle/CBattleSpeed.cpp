// The battle's game speed: every setter stores its value and applies the result to CAppSpeed.
#include "battle/CBattleSpeed.h"

#include <algorithm>

#include "app/CAppSpeed.h"

void CBattleSpeed::NormalSpeed(float speed) {
    mNormalSpeed = speed;
    Update();
}

void CBattleSpeed::SlowSpeed(float factor) {
    mFastFactor = factor;
    Update();
}

void CBattleSpeed::HitStop(unsigned frames) {
    // The limit is applied before narrowing: 300 becomes 255, where a bare cast would give 44.
    mHitStopFrames = static_cast<uint8_t>(std::min(frames, kMaxHitStopFrames));
    Update();
}

void CBattleSpeed::Pause(bool pause) {
    mPaused = pause;
    Update();
}

void CBattleSpeed::Progress() {
    // Returning at 0 also keeps the 8-bit count from wrapping to 255.
    if (mPaused || mHitStopFrames == 0) return;
    // After HitStop(3) the third call restores the speed.
    if (--mHitStopFrames == 0) Update();
}

void CBattleSpeed::Update() {
    const bool held = mPaused || mHitStopFrames > 0;
    CAppSpeed::Speed(held ? 0.0f : mNormalSpeed * mFastFactor);
    CAppSpeed::IsPauseMode(mPaused);
}
