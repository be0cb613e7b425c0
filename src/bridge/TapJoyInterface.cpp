/*
 * Passes the fixed action id from the game's call through the Android front to the Java accessor.
 */
#include "bridge/TapJoyInterface.h"

#include "bridge/CJavaAccessor.h"

void TapJoyAndroid::TapJoyActionComplete(const char* actionId) {
    CJavaAccessor::CallStringRetVoidStaticMethod("TapJoyActionComplete", actionId);
}

namespace nsTapJoyInterface {

void actionComplete() {
    TapJoyAndroid::TapJoyActionComplete(kPayPerActionId);
}

}  // namespace nsTapJoyInterface
