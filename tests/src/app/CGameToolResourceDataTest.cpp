/*
 * Checks the start and end texts that bound a period, the seconds left until an end text or a
 * weekday runs out, and a fixed package name. Most checks pass the current time as an argument, so
 * results do not depend on when the test runs. Local builds those times from calendar fields in
 * the machine's own time zone. The same calendar moment appears as text and as time_t, so the two
 * must agree to the second.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "app/CGameTool.h"

namespace {

using RD = CGameTool::ResourceData;

// mktime counts years from 1900 and months from 0, hence the two subtractions. The zeroed struct
// leaves tm_isdst at 0, so the fields are read as standard time.
time_t Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return std::mktime(&fields);
}

TEST(TermRules, TermIsEnabledOnlyWithTwoRealTexts) {
    EXPECT_TRUE(RD::IsTermEnable("2026/01/01 00:00:00", "2026/02/01 00:00:00"));
    EXPECT_FALSE(RD::IsTermEnable("2026/01/01 00:00:00", "0"));
    EXPECT_FALSE(RD::IsTermEnable("-1", "2026/02/01 00:00:00"));
    EXPECT_FALSE(RD::IsTermEnable(nullptr, "2026/02/01 00:00:00"));
    EXPECT_FALSE(RD::IsTermEnable("2026/01/01 00:00:00", nullptr));
}

TEST(TermRules, TermTimeIncludesBothEnds) {
    const char* start = "2026/01/10 10:00:00";
    const char* end = "2026/01/20 18:30:00";
    time_t s = Local(2026, 1, 10, 10);
    time_t e = Local(2026, 1, 20, 18, 30);
    EXPECT_TRUE(RD::IsTermTime(start, end, s));
    EXPECT_TRUE(RD::IsTermTime(start, end, e));
    EXPECT_FALSE(RD::IsTermTime(start, end, s - 1));
    EXPECT_FALSE(RD::IsTermTime(start, end, e + 1));
    // The moment lies inside the period, so only the "0" start can make this false.
    EXPECT_FALSE(RD::IsTermTime("0", end, s + 10));
}

TEST(TermRules, UnreadableEndIsOpenEndedAndUnreadableStartIsTheEpoch) {
    // No date part: the end defaults to the year 3000, beyond any 32-bit time.
    EXPECT_TRUE(RD::IsTermTime("2026/01/10 10:00:00", "soon", Local(2999, 6, 1)));
    // An open end does not lift the start: 9:00 is an hour before 10:00.
    EXPECT_FALSE(RD::IsTermTime("2026/01/10 10:00:00", "soon", Local(2026, 1, 10, 9)));
    EXPECT_TRUE(RD::IsTermTime("someday", "2026/01/20 00:00:00", 0));
}

TEST(TermRules, LimitSec) {
    time_t now = Local(2026, 3, 1, 12);
    EXPECT_EQ(RD::GetLimitSec(nullptr, now), 10000000);
    // The answer is the same for both values of now, so an end this far off does not yield a plain
    // difference.
    EXPECT_EQ(RD::GetLimitSec("2030/05/05 00:00:00", now), 1893423600);
    EXPECT_EQ(RD::GetLimitSec("2030/05/05 00:00:00", 0), 1893423600);
    // An end already past gives 0, not a negative count.
    EXPECT_EQ(RD::GetLimitSec("2026/02/01 00:00:00", now), 0);
    EXPECT_EQ(RD::GetLimitSec("2026/03/01 13:00:01", now), 3601);
    // Not special here: "0" and "-1" read as time 0.
    EXPECT_EQ(RD::GetLimitSec("0", now), 0);
}

// The count runs to the midnight that closes the weekday. From Wednesday 00:00, Friday (5) still
// has Wednesday, Thursday and Friday to run, so 3 * 86400.
TEST(TermRules, LimitSecByWeek) {
    // 2026-01-07 is a Wednesday (3), 2026-01-10 a Saturday (6).
    struct Case {
        int weekday;
        time_t now;
        time_t expected;
    };
    const Case cases[] = {
        {3, Local(2026, 1, 7, 23, 59, 0), 60},
        {3, Local(2026, 1, 7, 0, 0, 0), 86400},
        {5, Local(2026, 1, 7, 0, 0, 0), 3 * 86400},
        // Earlier in the week than today: to the end of the coming Sunday.
        {1, Local(2026, 1, 7, 0, 0, 0), 5 * 86400},
        {0, Local(2026, 1, 10, 12, 0, 0), 86400 + 12 * 3600},
        {0, Local(2026, 1, 11, 12, 0, 0), 12 * 3600},
    };
    for (const Case& c : cases) EXPECT_EQ(RD::GetLimitSecByWeek(c.weekday, c.now), c.expected) << c.weekday;
}

TEST(TermRules, ApkName) {
    EXPECT_STREQ(RD::ApkName(), "jp.co.brivel");
}

}  // namespace
