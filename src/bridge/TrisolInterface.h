// The advertising network's two conversion hooks (an install after the first log-in, an action on the
// first log-in day). The network has no kit on this platform, so both do nothing; the callers keep
// their calls for a platform that has one.
#pragma once

#include <cstdint>

namespace nsTrisolInterface {

// The actions the game reports.
enum eCPA_KIND : int32_t {
    kCPA_FirstLoginDay = 1,
};

void actionComplete_CPI();
void actionComplete_CPA(eCPA_KIND kind);

}  // namespace nsTrisolInterface

// The platform's front: empty.
class TrisolAndroid {
public:
    TrisolAndroid() = delete;

    static void actionCPI() {}
    static void actionCPA(nsTrisolInterface::eCPA_KIND kind) {}
};
