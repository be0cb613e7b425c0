// The performance timers' stopwatch: a start stamp in 32-bit microseconds of the monotonic clock. The
// difference is taken in 32-bit signed arithmetic, so a wrap of the count (every 71 minutes) still
// gives the right time. Developer tools; main thread only.
#pragma once

#include <cstdint>

namespace nsPFW {

class CPerformanceCounter {
public:
    // Microseconds of a monotonic clock, modulo 2^32.
    using MicrosecondSource = uint32_t (*)();

    // Stores the current stamp.
    void Reset();
    // Seconds since the stamp.
    double Present() const;

    // The monotonic clock, or a test's; null puts the monotonic clock back.
    static void SetSource(MicrosecondSource source);
    static uint32_t Now();

private:
    uint32_t mStamp = 0;
};

// The one stopwatch of the performance timers.
extern CPerformanceCounter gTimer;

}  // namespace nsPFW
