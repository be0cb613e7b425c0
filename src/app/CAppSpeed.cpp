/*
 * Passes the game speed on to the director and keeps the pause flags, the kept speed and the
 * frame-rate reasons in one static record. The speed in force is not cached: the queries without
 * an argument ask the director. The system pause writes that speed, while the user pause is just a
 * flag that callers must query.
 */
#include "app/CAppSpeed.h"

#include "engine/scene/Director.h"

namespace {

// Below this the speed counts as stopped; above kSpeedHighLimit as fast-forward.
constexpr float kSpeedZeroLimit = 0.005f;
constexpr float kSpeedHighLimit = 1.001f;

struct SpeedState {
    bool userPause = false;
    bool systemPause = false;
    float storedSpeed = 1.0f;
    uint32_t fixFpsReasons = 0;
};
SpeedState gSpeed;

}  // namespace

void CAppSpeed::Speed(float speed) {
    eng::Director::instance().setGameSpeed(speed);
}

float CAppSpeed::Speed() {
    return eng::Director::instance().getGameSpeed();
}

void CAppSpeed::IsPauseMode(bool pause) {
    gSpeed.userPause = pause;
}

bool CAppSpeed::IsPauseMode() {
    return gSpeed.userPause || gSpeed.systemPause;
}

bool CAppSpeed::IsSystemPauseMode() {
    return gSpeed.systemPause;
}

float CAppSpeed::StackedSpeed() {
    return gSpeed.storedSpeed;
}

void CAppSpeed::SystemPause(bool on) {
    // Without this check a second "on" would store the held 0 as the speed to bring back.
    if (on == gSpeed.systemPause) return;
    gSpeed.systemPause = on;
    if (on) {
        gSpeed.storedSpeed = Speed();
        Speed(0.0f);
    } else {
        Speed(gSpeed.storedSpeed);
    }
}

void CAppSpeed::FixFps(bool set, uint32_t bits) {
    if (set) {
        gSpeed.fixFpsReasons |= bits;
    } else {
        // With reasons 4 and 8 set, clearing 4 leaves 8, so the rate stays fixed.
        gSpeed.fixFpsReasons &= ~bits;
    }
    eng::Director::instance().setFixedFrameRate(gSpeed.fixFpsReasons != 0);
}

uint32_t CAppSpeed::FixFpsReasons() {
    return gSpeed.fixFpsReasons;
}

bool CAppSpeed::IsSpeedZero(float x) {
    return x < kSpeedZeroLimit;
}

bool CAppSpeed::IsSpeedZero() {
    return IsSpeedZero(Speed());
}

bool CAppSpeed::IsSpeedHigh(float x) {
    return x > kSpeedHighLimit;
}

bool CAppSpeed::IsSpeedHigh() {
    return IsSpeedHigh(Speed());
}
