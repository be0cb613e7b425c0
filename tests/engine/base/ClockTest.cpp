#include "engine/base/Clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <thread>

namespace {

using eng::Clock;

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::clearOverride(); }
};

TEST_F(ClockTest, SetTimeIsSeenUntilClearedAndThenTheSystemClockReturns) {
    // 2038-01-19 03:14:08 UTC: one second past the 32-bit limit.
    constexpr int64_t kBeyond32Bit = 2147483648LL;
    Clock::setTimeOfDay({kBeyond32Bit, 123456});
    EXPECT_EQ(Clock::getTime(), kBeyond32Bit);
    EXPECT_EQ(Clock::getTimeOfDay().microseconds, 123456);
    // A worker thread sees the same pinned moment.
    int64_t seenOnWorker = 0;
    std::thread([&] { seenOnWorker = Clock::getTime(); }).join();
    EXPECT_EQ(seenOnWorker, kBeyond32Bit);

    Clock::clearOverride();
    const eng::TimeOfDay now = Clock::getTimeOfDay();
    EXPECT_LE(std::abs(now.seconds - static_cast<int64_t>(std::time(nullptr))), 1);
    EXPECT_GE(now.microseconds, 0);
    EXPECT_LT(now.microseconds, 1000000);
}

TEST_F(ClockTest, CustomSourceAndMonotonicTimeAreIndependent) {
    int64_t calls = 0;
    Clock::setSource([&] { return eng::TimeOfDay{1000 + ++calls, 0}; });
    EXPECT_EQ(Clock::getTime(), 1001);
    EXPECT_EQ(Clock::getTime(), 1002);
    // The monotonic clock is not affected by a pinned wall clock and never goes back.
    const int64_t before = Clock::getMonotonicMicroseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const int64_t after = Clock::getMonotonicMicroseconds();
    EXPECT_GE(after - before, 2000);
    EXPECT_GT(Clock::getMonotonicSeconds(), 0.0);
}

}  // namespace
