// Game-wide static helpers, one nested class per concern.
// ResourceData (CGameTool_ResourceData.cpp): the term and weekday rules by which every master record
// reads its open period. Times are seconds since 1970 in 64 bits, dates are read as local time.
// Scene (CGameTool_Scene.cpp): the scene changes several screens share. CGameTool.cpp: the rest.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

static_assert(sizeof(time_t) >= 8, "term ends up to the year 3000 need 64-bit time values");

class CGameTool {
public:
    class ResourceData {
    public:
        // Largest term end that counts as a date; later ends are open-ended.
        static constexpr time_t kLastDatedEnd = 1893423599;
        // Remaining time reported for an open-ended term.
        static constexpr time_t kOpenEndedLimit = 1893423600;
        // Remaining time reported for a row without an end text.
        static constexpr time_t kNoEndLimit = 10000000;

        // False when either text is null, "0" or "-1"; true otherwise.
        static bool IsTermEnable(const char* start, const char* end);
        // True when the texts form a term and start <= t <= end; an unreadable start counts as 0 and
        // an unreadable end as the year 3000.
        static bool IsTermTime(const char* start, const char* end, time_t t);
        // Seconds from t until `end` (0 when past); open-ended and missing ends give the fixed limits.
        static time_t GetLimitSec(const char* end, time_t t);
        // Seconds from t until midnight at the end of weekday w (0 Sunday .. 6 Saturday) of this week;
        // a w earlier in the week than today counts to the end of the coming Sunday.
        static time_t GetLimitSecByWeek(int w, time_t t);
        // The app's package name, as the purchase kit needs it.
        static const char* ApkName();
    };

    class Scene {
    public:
        // Pops every scene and pushes "reboot". Main thread; needs the scene manager.
        static void ReBoot();
    };

    // Switches the fixed frame rate on or off for the reasons in `bits`.
    static void FixFps(bool set, uint32_t bits);
    // The user id kept in the save data; 0 without save data.
    static int TitleUserId();
    // The version text of the title screen: "1.1.2.<resource version of the save data>".
    static std::string TitleVersion();
};
