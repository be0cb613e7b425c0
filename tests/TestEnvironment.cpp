// Linked into every test program: the pinned time zone is in place before any test or static object
// reads local time.
#include <cstdlib>
#include <ctime>

namespace {

constexpr const char* kTestTimeZone = "Asia/Tokyo";

const bool gTimeZonePinned = [] {
    setenv("TZ", kTestTimeZone, 1);
    tzset();
    return true;
}();

}  // namespace
