/*
 * Tells whether a term given as two texts is running and how many seconds remain until an end date
 * or the end of a weekday. A term with "0" or "-1" on either side is never running. Other texts
 * are parsed by CAppTool::str2time_t, with a fallback for text it cannot read.
 */
#include "app/CGameTool.h"

#include <cstring>

#include "app/CAppTool.h"

namespace {

// 3000-01-01 00:00:00 UTC: the end assumed for a term whose end text cannot be read.
constexpr time_t kYear3000 = 32503680000;
constexpr time_t kSecondsPerDay = 86400;
constexpr time_t kSecondsPerHour = 3600;
constexpr time_t kSecondsPerMinute = 60;
constexpr int kDaysPerWeek = 7;

bool IsNoTermText(const char* text) {
    return std::strcmp(text, "0") == 0 || std::strcmp(text, "-1") == 0;
}

}  // namespace

bool CGameTool::ResourceData::IsTermEnable(const char* start, const char* end) {
    if (!start || !end) return false;
    return !IsNoTermText(start) && !IsNoTermText(end);
}

bool CGameTool::ResourceData::IsTermTime(const char* start, const char* end, time_t t) {
    // Has to come first, since "0" and "-1" are markers and not dates. Both ends of the term count
    // as inside it.
    if (!IsTermEnable(start, end)) return false;
    time_t s = CAppTool::str2time_t(start, 0, false);
    time_t e = CAppTool::str2time_t(end, kYear3000, false);
    return s <= t && t <= e;
}

time_t CGameTool::ResourceData::GetLimitSec(const char* end, time_t t) {
    if (!end) return kNoEndLimit;
    time_t e = CAppTool::str2time_t(end, 0, false);
    if (e > kLastDatedEnd) return kOpenEndedLimit;
    // An end already past gives 0 and not a negative count.
    time_t left = static_cast<time_t>(static_cast<double>(e) - static_cast<double>(t));
    return left < 0 ? 0 : left;
}

time_t CGameTool::ResourceData::GetLimitSecByWeek(int w, time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    int d = local.tm_wday;
    int days = w >= d ? w - d : kDaysPerWeek - d;
    // Counts to the midnight that closes the day. From Wednesday 22:30:00 to Friday this is 2
    // days, 1 hour, 29 minutes and 60 seconds.
    return days * kSecondsPerDay + (23 - local.tm_hour) * kSecondsPerHour +
           (59 - local.tm_min) * kSecondsPerMinute + (60 - local.tm_sec);
}

const char* CGameTool::ResourceData::ApkName() {
    return "jp.co.brivel";
}
