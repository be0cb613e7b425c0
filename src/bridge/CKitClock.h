// The real-time clock behind the outside kits' time-outs (the purchase kit's start-up, the sign-in
// polls): monotonic seconds that neither the game speed nor a pinned wall clock moves. Tests put a
// source of their own in its place. Main thread only.
#pragma once

#include <functional>

class CKitClock {
public:
    CKitClock() = delete;

    // Seconds since an arbitrary start; never goes back unless a test's source does.
    static double Seconds();
    // Installs `source` in place of the monotonic clock (an empty one restores it).
    static void SetSource(std::function<double()> source);
};
