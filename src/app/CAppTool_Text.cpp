// The text half of CAppTool: printf, remaining-time and number texts, UTF-8 counting and clamping, line-break
// codes, hexadecimal and MD5 texts, the date parser, splitting, wildcards and the search by name.
#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppTool.h"
#include "app/CMD5.h"
#include "app/CommonText.h"
#include "data/RParserImage.h"
#include "engine/base/Clock.h"

namespace {

constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kHoursPerDay = 24;
constexpr const char* kLineBreakCode = "[BR]";
constexpr size_t kLineBreakCodeLength = 4;
// The date parser reads at most this many bytes of its text.
constexpr size_t kMaxDateTextBytes = 63;
constexpr int kTmFirstYear = 1900;
constexpr unsigned char kUtf8Bom[] = {0xEF, 0xBB, 0xBF};

// One %d text of the common text table.
std::string FormatInt(const char* format, int64_t value) {
    char buffer[64];
    // The value is narrowed because %d reads an int; passing 64 bits to it would be undefined.
    std::snprintf(buffer, sizeof(buffer), format, static_cast<int>(value));
    return buffer;
}

// Bytes of the UTF-8 character whose lead byte is b: its leading 1 bits, one for ASCII and stray
// continuation bytes.
size_t Utf8CharBytes(unsigned char b) {
    if (b < 0x80) return 1;
    // For example 0xE3 is 11100011 in binary, so three leading ones mean three bytes. A stray 0x80
    // has a single one and counts as one byte, which keeps the caller's scan moving.
    const int ones = std::countl_one(b);
    return ones < 2 ? 1 : static_cast<size_t>(ones);
}

// Cuts `rest` at the first `separator`: returns the part before it and moves `rest` past it; null (and
// `rest` unchanged) when the separator is missing.
const char* CutAt(char*& rest, char separator) {
    // The separator is overwritten in place, so the buffer must be writable and the returned part
    // points into it. With rest at "2024/05/06" and '/', the result is "2024" and rest becomes
    // "05/06".
    char* found = std::strchr(rest, separator);
    if (!found) return nullptr;
    *found = '\0';
    const char* part = rest;
    rest = found + 1;
    return part;
}

}  // namespace

std::string CAppTool::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf only measures and uses up args, so the second pass needs its own copy,
    // made beforehand.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<size_t>(n));
        // The size passed includes the terminator, which lands on the string's own closing null.
        // An empty result or a formatting error skips this and returns an empty text.
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

std::string CAppTool::RemainingTimeBySecond(int64_t s, int type) {
    // Anything above the limit gives an empty text, whatever the type.
    if (s > kMaxRemainingSeconds) return {};
    char buffer[64];
    if (type == kTimeS) {
        std::snprintf(buffer, sizeof(buffer), "%02lld", static_cast<long long>(s));
        return buffer;
    }
    // Hours are not wrapped at 24. For s = 93784, h is 26, m is 3 and sec is 4: the default form
    // is "26:03:04", the minutes form "1563:04", and the words form shows only the largest unit, 1
    // day.
    const int64_t h = s / kSecondsPerHour;
    const int64_t m = (s % kSecondsPerHour) / kSecondsPerMinute;
    const int64_t sec = s % kSecondsPerMinute;
    if (type == kTimeWords) {
        const int64_t d = h / kHoursPerDay;
        if (d > 0) return FormatInt(gCommonText_Time_Day, d);
        if (h > 0) return FormatInt(gCommonText_Time_Hour, h);
        if (m > 0) return FormatInt(gCommonText_Time_Minutes, m);
        return FormatInt(gCommonText_Time_Second, sec);
    }
    if (type == kTimeMS) {
        std::snprintf(buffer, sizeof(buffer), "%02lld:%02lld", static_cast<long long>(s / kSecondsPerMinute),
                      static_cast<long long>(sec));
        return buffer;
    }
    std::snprintf(buffer, sizeof(buffer), "%02lld:%02lld:%02lld", static_cast<long long>(h),
                  static_cast<long long>(m), static_cast<long long>(sec));
    return buffer;
}

std::string CAppTool::RemainingTimeByUnixTime(int64_t time, int type) {
    return RemainingTimeBySecond(time - eng::Clock::getTime(), type);
}

// Returns the number of characters, not counting a leading byte order mark. When the text has at
// least n characters, out receives the byte offset just past the nth, mark included; otherwise out
// is untouched. For bytes 61 C3 A9 the count is 2, and n = 1 gives offset 1, n = 2 offset 3.
int CAppTool::StringLenByUtf8(const char* text, int n, int* out) {
    if (!text) return 0;
    const size_t length = std::strlen(text);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t offset = 0;
    if (length >= sizeof(kUtf8Bom) && std::memcmp(bytes, kUtf8Bom, sizeof(kUtf8Bom)) == 0) {
        offset = sizeof(kUtf8Bom);
    }
    int count = 0;
    while (offset < length) {
        // A character cut short by the end of the text ends at the end.
        offset = std::min(length, offset + Utf8CharBytes(bytes[offset]));
        ++count;
        if (n > 0 && count == n && out) *out = static_cast<int>(offset);
    }
    return count;
}

void CAppTool::StringClamp(std::string* text, int n) {
    if (!text || n <= 0) return;
    // Stays -1 unless the nth character exists, since the count writes the offset only then.
    int end = -1;
    if (StringLenByUtf8(text->c_str(), n, &end) <= n || end < 0) return;
    // The offset is a character boundary, so no multi-byte character is split.
    text->resize(static_cast<size_t>(end));
}

void CAppTool::StringConvertByBR(std::string* text) {
    if (!text) return;
    size_t at = 0;
    while ((at = text->find(kLineBreakCode, at)) != std::string::npos) {
        // One character, not a one-letter literal: GCC 12 warns falsely (-Wrestrict) on the latter.
        text->replace(at, kLineBreakCodeLength, 1, '\n');
        // Steps over the new line break so the search resumes behind it.
        ++at;
    }
}

void CAppTool::StringConvertByComma(unsigned value, std::string* out) {
    if (!out) return;
    constexpr size_t kGroupDigits = 3;
    const std::string digits = std::to_string(value);
    out->clear();
    for (size_t i = 0; i < digits.size(); ++i) {
        // digits.size() - i is the number of digits still to come. For 1234567 a comma goes in
        // before i = 1 (6 left) and i = 4 (3 left), giving "1,234,567"; the i > 0 test stops a
        // leading comma for 123456.
        if (i > 0 && (digits.size() - i) % kGroupDigits == 0) out->push_back(',');
        out->push_back(digits[i]);
    }
}

std::string CAppTool::HashToString(const void* bytes, size_t n) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    const auto* b = static_cast<const unsigned char*>(bytes);
    std::string text;
    text.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        // High half first, so each byte gives exactly two lowercase digits: 0x0A becomes "0a".
        text.push_back(kHexDigits[b[i] >> 4]);
        text.push_back(kHexDigits[b[i] & 0x0F]);
    }
    return text;
}

std::string CAppTool::md5string(const char* text) {
    return CMD5::HexDigest(text ? text : "");
}

// Reads "year/month/day hour:minute:second" as local time. Both slashes and a space after the day
// are required, with dateOnly too, or the fallback is returned. Minutes and seconds may be left
// out and count as 0.
time_t CAppTool::str2time_t(const char* text, time_t fallback, bool dateOnly) {
    if (!text) return fallback;
    char copy[kMaxDateTextBytes + 1] = {};
    // strncpy adds no terminator when it fills its limit; the zero-filled array is one byte
    // longer, so the copy still ends.
    std::strncpy(copy, text, kMaxDateTextBytes);
    char* rest = copy;
    const char* year = CutAt(rest, '/');
    const char* month = year ? CutAt(rest, '/') : nullptr;
    const char* day = month ? CutAt(rest, ' ') : nullptr;
    // A missing separator carries null on to day, so this one test covers all three parts.
    if (!day) return fallback;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!dateOnly) {
        const char* hourText = CutAt(rest, ':');
        if (!hourText) {
            // Without a colon, what is left is the hour alone; atoi gives 0 when it finds no
            // number.
            hour = std::atoi(rest);
        } else {
            hour = std::atoi(hourText);
            const char* minuteText = CutAt(rest, ':');
            if (!minuteText) {
                minute = std::atoi(rest);
            } else {
                minute = std::atoi(minuteText);
                second = std::atoi(rest);
            }
        }
    }
    std::tm fields = {};
    fields.tm_year = std::atoi(year) - kTmFirstYear;
    // tm counts months from 0 and years from 1900, so 2024/3 is stored as 124 and 2. mktime
    // carries over fields out of range: month 13 becomes January of the next year.
    fields.tm_mon = std::atoi(month) - 1;
    fields.tm_mday = std::atoi(day);
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // The fields are taken as standard time, even for a date when daylight saving applies.
    fields.tm_isdst = 0;
    return std::mktime(&fields);
}

std::vector<std::string> CAppTool::split(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> pieces;
    // find matches an empty delimiter at each position, so the loop below would yield no pieces;
    // the text is returned whole instead.
    if (delimiter.empty()) {
        if (!text.empty()) pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    size_t found;
    while ((found = text.find(delimiter, start)) != std::string::npos) {
        // Empty pieces are dropped: "a,,b" split at "," gives "a" and "b".
        if (found > start) pieces.push_back(text.substr(start, found - start));
        start = found + 1;
    }
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

bool CAppTool::StrMatch(const char* pattern, const char* text) {
    if (!pattern || !text) return false;
    // Greedy scan that backtracks only to the last star: linear in practice, never recursive.
    const char* starPattern = nullptr;
    const char* starText = nullptr;
    while (*text) {
        if (*pattern == '*') {
            // Remembers the star and first lets it match nothing. The star is tested before the
            // plain comparison, so a '*' in the pattern cannot stand for itself.
            starPattern = pattern++;
            starText = text;
        } else if (*pattern == '?' || (*pattern && *pattern == *text)) {
            ++pattern;
            ++text;
        } else if (starPattern) {
            // On a mismatch the last star takes one more byte and the rest of the pattern starts
            // again. With "a*c" and "abcbc", the first c fits but text remains, so the star grows
            // until the final c matches.
            pattern = starPattern + 1;
            text = ++starText;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    // The whole text must be covered, so pattern letters left over here mean no match. Matching
    // goes by bytes: '?' takes one byte, not one UTF-8 character.
    return *pattern == '\0';
}

int CAppTool::TwoWaySearchByName(const char* name, const void* table, size_t recordSize, int last) {
    // A record size of 0 would make each index point at the same record.
    if (!table || recordSize == 0) return -1;
    const auto* records = static_cast<const unsigned char*>(table);
    return TwoWaySearchByName(name, last, [records, recordSize](int i) {
        // Turns an index into the record's address for the shared search; the name is resolved
        // from the start of the record. The index is widened first so the product is not computed
        // in int.
        return RParserImage::ResolveText(records + static_cast<size_t>(i) * recordSize);
    });
}
