// Performance timers: start and end within a frame, frames closed by Progress with minimum, maximum and
// snapshots, refused counter numbers, and the 32-bit microsecond clock across its wrap.
#include "app/CPerf.h"

#include <gtest/gtest.h>

#include "app/CPerformanceCounter.h"
#include "support/TestSupport.h"

namespace {

using nsPFW::CPerf;

uint32_t gMicros = 0;
uint32_t TestMicros() {
    return gMicros;
}

class PerfTest : public ::testing::Test {
protected:
    void SetUp() override {
        gMicros = 1000000;
        nsPFW::CPerformanceCounter::SetSource(&TestMicros);
        CPerf::Initialize(3);
    }
    void TearDown() override {
        CPerf::Terminate();
        nsPFW::CPerformanceCounter::SetSource(nullptr);
    }
    static void Advance(float ms) { gMicros += static_cast<uint32_t>(ms * 1000.0f); }
    // Counter i measured for `ms` in this frame.
    static void Measure(int i, float ms) {
        CPerf::Start(i, "work");
        Advance(ms);
        CPerf::End(i);
    }
    static const CPerf::CObj& Counter(int i) {
        return CPerf::mpInstance->GetCounters()[static_cast<size_t>(i)];
    }
};

TEST_F(PerfTest, PairsInAFrameAddUpAndAnEndWithoutAStartChangesNothing) {
    CPerf::End(0);
    EXPECT_EQ(Counter(0).mFlags, 0u);
    EXPECT_FLOAT_EQ(CPerf::GetTimer(0), 0.0f);
    Measure(0, 2.0f);
    Advance(5.0f);
    Measure(0, 3.0f);
    EXPECT_FLOAT_EQ(CPerf::GetTimer(0), 5.0f);
    EXPECT_EQ(Counter(0).mStarts, 2);
    EXPECT_STREQ(Counter(0).mName, "work");
    CPerf::Progress(-1, -1);
    EXPECT_FLOAT_EQ(Counter(0).mLastTotal, 5.0f);
    EXPECT_FLOAT_EQ(Counter(0).mMax, 5.0f);
    EXPECT_FLOAT_EQ(Counter(0).mMin, 5.0f);
    // Next frame: a start resets the frame's total and count.
    Measure(0, 1.0f);
    EXPECT_FLOAT_EQ(CPerf::GetTimer(0), 1.0f);
    EXPECT_EQ(Counter(0).mStarts, 1);
}

TEST_F(PerfTest, UnusedFramesKeepTheFiguresAndAPeakTakesTheSnapshots) {
    Measure(0, 4.0f);
    Measure(1, 1.0f);
    CPerf::Progress(0, 1);
    EXPECT_FLOAT_EQ(Counter(1).mSnapTotal[0], 1.0f);  // counter 0 peaked: everyone's totals in slot 0
    EXPECT_FLOAT_EQ(Counter(0).mSnapTotal[1], 4.0f);
    CPerf::Progress(0, 1);  // nothing measured
    EXPECT_FLOAT_EQ(Counter(0).mLastTotal, 4.0f);
    EXPECT_FLOAT_EQ(Counter(0).mMin, 4.0f);
    EXPECT_FLOAT_EQ(Counter(0).mMax, 4.0f);
    EXPECT_EQ(Counter(0).mFlags & CPerf::kFlagNewMax, 0u);

    Measure(0, 2.0f);  // lower: a new minimum, no new maximum, no snapshot
    Measure(1, 9.0f);
    CPerf::Progress(0, -1);
    EXPECT_FLOAT_EQ(Counter(0).mMin, 2.0f);
    EXPECT_FLOAT_EQ(Counter(0).mMax, 4.0f);
    EXPECT_FLOAT_EQ(Counter(1).mSnapTotal[0], 1.0f);
    Measure(0, 6.0f);
    Measure(0, 1.0f);
    CPerf::Progress(0, -1);
    EXPECT_FLOAT_EQ(Counter(1).mSnapTotal[0], 9.0f);
    EXPECT_EQ(Counter(0).mSnapStarts[0], 2);
    EXPECT_EQ(Counter(0).mStartsAtMax, 2);

    // A counter still measuring at the frame's end takes no value.
    CPerf::Start(2, "open");
    CPerf::Progress(-1, -1);
    EXPECT_EQ(Counter(2).mFlags & CPerf::kFlagHasValue, 0u);
}

TEST_F(PerfTest, CountersOutsideTheRangeOrWithoutAnInstanceAreRefused) {
    testing_support::LogCapture log;
    CPerf::Start(3, "x");
    CPerf::End(-1);
    EXPECT_FLOAT_EQ(CPerf::GetTimer(7), 0.0f);
    CPerf::Progress(5, -1);
    EXPECT_TRUE(log.HasErrors());
    for (const CPerf::CObj& counter : CPerf::mpInstance->GetCounters()) EXPECT_EQ(counter.mFlags, 0u);
    EXPECT_TRUE(CPerf::IsShow());
    CPerf::Hide();
    EXPECT_FALSE(CPerf::IsShow());

    CPerf::Terminate();
    EXPECT_EQ(CPerf::mpInstance, nullptr);
    CPerf::Start(0, "x");
    CPerf::Show();
    EXPECT_FALSE(CPerf::IsShow());
    EXPECT_FLOAT_EQ(CPerf::GetTimer(0), 0.0f);
    CPerf::ModeMSec(true);
    CPerf::Initialize(0);  // an instance without counters: everything but the clock does nothing
    CPerf::Start(0, "x");
    CPerf::Progress(0, 0);
    EXPECT_TRUE(CPerf::mpInstance->GetCounters().empty());
}

TEST_F(PerfTest, TheStopwatchSurvivesTheWrapOfItsMicrosecondCount) {
    gMicros = 0xFFFFFFFFu - 499;  // 0.5 ms before the wrap
    CPerf::ResetTimer();
    gMicros += 2500;  // wraps
    EXPECT_NEAR(CPerf::GetMSec(), 2.5f, 1e-3f);
    EXPECT_NEAR(nsPFW::gTimer.Present(), 0.0025, 1e-9);
}

}  // namespace
