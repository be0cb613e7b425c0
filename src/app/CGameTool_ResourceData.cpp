#include <cstdlib>
#include <cstring>
#include <string>

#include "app/CGameTool.h"

namespace {

// 3000-01-01 00:00:00 UTC: the end assumed for a term whose end text cannot be read.
constexpr time_t kYear3000 = 32503680000;
// Date texts are read from at most this many bytes.
constexpr size_t kMaxTimeText = 63;
constexpr time_t kSecondsPerDay = 86400;
constexpr time_t kSecondsPerHour = 3600;
constexpr time_t kSecondsPerMinute = 60;
constexpr int kDaysPerWeek = 7;
constexpr int kTmYearBase = 1900;

bool IsNoTermText(const char* text) {
    return std::strcmp(text, "0") == 0 || std::strcmp(text, "-1") == 0;
}

int ReadPart(const std::string& text, size_t from, size_t to) {
    if (from >= text.size()) return 0;
    return std::atoi(text.substr(from, to == std::string::npos ? std::string::npos : to - from).c_str());
}

}  // namespace

time_t CGameTool::ResourceData::ParseTime(const char* text, time_t fallback) {
    if (!text) return fallback;
    std::string s(text, strnlen(text, kMaxTimeText));
    size_t slash1 = s.find('/');
    if (slash1 == std::string::npos) return fallback;
    size_t slash2 = s.find('/', slash1 + 1);
    if (slash2 == std::string::npos) return fallback;
    size_t space = s.find(' ', slash2 + 1);
    if (space == std::string::npos) return fallback;
    size_t colon1 = s.find(':', space + 1);
    size_t colon2 = colon1 == std::string::npos ? std::string::npos : s.find(':', colon1 + 1);

    std::tm fields{};
    fields.tm_year = ReadPart(s, 0, slash1) - kTmYearBase;
    fields.tm_mon = ReadPart(s, slash1 + 1, slash2) - 1;
    fields.tm_mday = ReadPart(s, slash2 + 1, space);
    fields.tm_hour = ReadPart(s, space + 1, colon1);
    fields.tm_min = colon1 == std::string::npos ? 0 : ReadPart(s, colon1 + 1, colon2);
    fields.tm_sec = colon2 == std::string::npos ? 0 : ReadPart(s, colon2 + 1, std::string::npos);
    fields.tm_isdst = 0;
    return std::mktime(&fields);
}

bool CGameTool::ResourceData::IsTermEnable(const char* start, const char* end) {
    if (!start || !end) return false;
    return !IsNoTermText(start) && !IsNoTermText(end);
}

bool CGameTool::ResourceData::IsTermTime(const char* start, const char* end, time_t t) {
    if (!IsTermEnable(start, end)) return false;
    time_t s = ParseTime(start, 0);
    time_t e = ParseTime(end, kYear3000);
    return s <= t && t <= e;
}

time_t CGameTool::ResourceData::GetLimitSec(const char* end, time_t t) {
    if (!end) return kNoEndLimit;
    time_t e = ParseTime(end, 0);
    if (e > kLastDatedEnd) return kOpenEndedLimit;
    time_t left = static_cast<time_t>(static_cast<double>(e) - static_cast<double>(t));
    return left < 0 ? 0 : left;
}

time_t CGameTool::ResourceData::GetLimitSecByWeek(int w, time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    int d = local.tm_wday;
    int days = w >= d ? w - d : kDaysPerWeek - d;
    return days * kSecondsPerDay + (23 - local.tm_hour) * kSecondsPerHour +
           (59 - local.tm_min) * kSecondsPerMinute + (60 - local.tm_sec);
}

const char* CGameTool::ResourceData::ApkName() {
    return "jp.co.brivel";
}
