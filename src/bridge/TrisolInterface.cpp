/*
 * Forwards each conversion report to the platform front, whose methods are empty.
 */
#include "bridge/TrisolInterface.h"

namespace nsTrisolInterface {

void actionComplete_CPI() {
    TrisolAndroid::actionCPI();
}

void actionComplete_CPA(eCPA_KIND kind) {
    TrisolAndroid::actionCPA(kind);
}

}  // namespace nsTrisolInterface
