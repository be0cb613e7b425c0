// The one wall-clock source of the engine and the game, which tests can pin to a chosen moment, and the
// monotonic clock for timers. Thread-safe.
#pragma once

#include <cstdint>
#include <functional>

namespace eng {

// A moment of the wall clock: whole seconds since the epoch and the microseconds within that second.
struct TimeOfDay {
    int64_t seconds = 0;
    int32_t microseconds = 0;
};

class Clock {
public:
    // Now, from the installed source (the system clock unless a test set one).
    static TimeOfDay getTimeOfDay();
    // Now in whole seconds since the epoch (64-bit, so dates beyond 2038 fit).
    static int64_t getTime();

    // Pins "now" to `moment` until it is set again or cleared.
    static void setTimeOfDay(TimeOfDay moment);
    // Pins "now" to `seconds` with no microseconds.
    static void setTime(int64_t seconds);
    // Installs a source of its own (an empty one restores the system clock). Trap: called on any thread
    // that asks for the time, so it must be thread-safe itself.
    static void setSource(std::function<TimeOfDay()> source);
    // Back to the system clock.
    static void clearOverride();

    // Monotonic time since an arbitrary start, for timers; never set by tests and never goes back.
    static int64_t getMonotonicMicroseconds();
    static double getMonotonicSeconds();
};

}  // namespace eng
