/*
 * Converts master ids and floats to unsigned numbers, with 0 for unusable input.
 */
#include "data/tMasterRow.h"

#include <cctype>
#include <cmath>
#include <limits>

unsigned MasterIdToInt(const char* id, const char* prefix) {
    if (!id || !prefix || !std::strstr(id, prefix)) return 0;
    const char* digits = id;
    for (const char* p = id; *p; ++p) {
        // Matches any single character of the prefix, so digits start after the last one: "mp012"
        // with "mp" gives 12.
        if (std::strchr(prefix, *p)) digits = p + 1;
    }
    unsigned value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*digits)); ++digits) {
        value = value * 10u + static_cast<unsigned>(*digits - '0');
    }
    return value;
}

unsigned MasterTruncate(float value) {
    if (!(value > 0.0f)) return 0;  // also NaN
    constexpr float kLimit = static_cast<float>(std::numeric_limits<unsigned>::max());
    // As a float the limit rounds up to 4294967296, so whatever passes this test fits the cast.
    if (value >= kLimit) return std::numeric_limits<unsigned>::max();
    return static_cast<unsigned>(value);
}
