/*
 * Measures elapsed time as the difference between a replaceable microsecond source and the stamp
 * that Reset stored.
 */
#include "app/CPerformanceCounter.h"

#include <time.h>

namespace nsPFW {

namespace {

constexpr uint64_t kMicrosPerSecond = 1000000;
constexpr uint64_t kNanosPerMicro = 1000;

uint32_t MonotonicMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * kMicrosPerSecond +
                                 static_cast<uint64_t>(now.tv_nsec) / kNanosPerMicro);
}

CPerformanceCounter::MicrosecondSource gSource = &MonotonicMicroseconds;

}  // namespace

CPerformanceCounter gTimer;

void CPerformanceCounter::SetSource(MicrosecondSource source) {
    gSource = source != nullptr ? source : &MonotonicMicroseconds;
}

uint32_t CPerformanceCounter::Now() {
    return gSource();
}

void CPerformanceCounter::Reset() {
    mStamp = Now();
}

double CPerformanceCounter::Present() const {
    // The unsigned subtraction wraps: stamp 4294967290 and Now() 4 give 10 microseconds. The
    // signed result limits a measured span to 2147483647 microseconds, just under 36 minutes.
    const int32_t elapsed = static_cast<int32_t>(Now() - mStamp);
    return static_cast<double>(elapsed) / static_cast<double>(kMicrosPerSecond);
}

}  // namespace nsPFW
