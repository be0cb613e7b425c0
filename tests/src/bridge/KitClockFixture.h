// A settable stand-in for the kits' real-time clock while alive, so that the purchase kit's and the
// sign-ins' time-outs are tested without waiting.
#pragma once

#include "bridge/CKitClock.h"

namespace bridge_test {

struct TestKitClock {
    TestKitClock() {
        CKitClock::SetSource([this] { return now; });
    }
    ~TestKitClock() { CKitClock::SetSource({}); }
    TestKitClock(const TestKitClock&) = delete;
    TestKitClock& operator=(const TestKitClock&) = delete;

    double now = 1000.0;
};

}  // namespace bridge_test
