/*
 * Serves wall-clock time from a replaceable function guarded by one mutex. The setters all end in
 * setSource and getTime reads through getTimeOfDay, so a pinned moment reaches both getters. The
 * monotonic methods read steady_clock directly and keep running while the wall clock is pinned.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <mutex>

namespace eng {
namespace {

constexpr int64_t kMicrosecondsPerSecond = 1000000;

// A function-local static is built on first use, so static initialisers elsewhere can already use
// the clock.
std::mutex& SourceMutex() {
    static std::mutex mutex;
    return mutex;
}
std::function<TimeOfDay()>& Source() {
    static std::function<TimeOfDay()> source;
    return source;
}

TimeOfDay SystemTimeOfDay() {
    const int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
    int64_t seconds = micros / kMicrosecondsPerSecond;
    int64_t rest = micros % kMicrosecondsPerSecond;
    // Division truncates toward zero: -1 microsecond gives second 0 and rest -1, corrected to
    // second -1 and 999999.
    if (rest < 0) {  // before the epoch: keep the microseconds within 0..999999
        rest += kMicrosecondsPerSecond;
        --seconds;
    }
    return {seconds, static_cast<int32_t>(rest)};
}

}  // namespace

TimeOfDay Clock::getTimeOfDay() {
    std::function<TimeOfDay()> source;
    {
        std::lock_guard<std::mutex> lock(SourceMutex());
        // Copied under the lock but called after it is released, so a source that itself calls
        // setSource does not deadlock.
        source = Source();
    }
    return source ? source() : SystemTimeOfDay();
}

int64_t Clock::getTime() {
    return getTimeOfDay().seconds;
}

void Clock::setTimeOfDay(TimeOfDay moment) {
    setSource([moment] { return moment; });
}

void Clock::setTime(int64_t seconds) {
    setTimeOfDay({seconds, 0});
}

void Clock::setSource(std::function<TimeOfDay()> source) {
    std::lock_guard<std::mutex> lock(SourceMutex());
    Source() = std::move(source);
}

void Clock::clearOverride() {
    setSource(nullptr);
}

int64_t Clock::getMonotonicMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Clock::getMonotonicSeconds() {
    return static_cast<double>(getMonotonicMicroseconds()) / static_cast<double>(kMicrosecondsPerSecond);
}

}  // namespace eng
