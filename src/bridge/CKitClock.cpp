/*
 * Reads seconds from an installed function or, while none is set, from the engine's monotonic
 * clock.
 */
#include "bridge/CKitClock.h"

#include <utility>

#include "engine/base/Clock.h"

namespace {

// Built on first use, so it does not depend on the order of static initialisation.
std::function<double()>& Source() {
    static std::function<double()> source;
    return source;
}

}  // namespace

double CKitClock::Seconds() {
    const std::function<double()>& source = Source();
    return source ? source() : eng::Clock::getMonotonicSeconds();
}

void CKitClock::SetSource(std::function<double()> source) {
    Source() = std::move(source);
}
