// The front over the director's game-speed factor: the user pause flag, the system pause that holds the
// speed at 0 while the app is in the background, and the set of reasons for a fixed frame rate.
// Process-wide static state; main thread only.
#pragma once

#include <cstdint>

class CAppSpeed {
public:
    // Reason bits of the fixed frame rate that the battle uses.
    enum : uint32_t { kFixFpsBattleA = 4, kFixFpsBattleB = 8, kFixFpsBattleC = 16 };

    CAppSpeed() = delete;

    // The director's game-speed factor.
    static void Speed(float speed);
    static float Speed();
    // Sets the user pause flag (a setter, despite the name).
    static void IsPauseMode(bool pause);
    // User pause or system pause.
    static bool IsPauseMode();
    static bool IsSystemPauseMode();
    // The speed kept while the system pause holds the speed at 0.
    static float StackedSpeed();
    // On: keeps the current speed and sets 0; off: brings the kept speed back; nothing when unchanged.
    static void SystemPause(bool on);
    // Adds (set) or removes `bits` from the reasons; the fixed frame rate is on while any reason remains.
    static void FixFps(bool set, uint32_t bits);
    static uint32_t FixFpsReasons();
    // x < 0.005.
    static bool IsSpeedZero(float x);
    static bool IsSpeedZero();
    // x > 1.001.
    static bool IsSpeedHigh(float x);
    static bool IsSpeedHigh();
};
