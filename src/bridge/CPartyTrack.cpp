/*
 * Works in two layers: CPartyTrack turns the game's event kinds into the service's event numbers,
 * and CPartyTrackAndroid hands those numbers and the payments to Java.
 */
#include "bridge/CPartyTrack.h"

#include "bridge/CJavaAccessor.h"
#include "engine/jni/JavaCall.h"

void CPartyTrackAndroid::tracking(eAndroidEventId event) {
    CJavaAccessor::CallIntRetVoidStaticMethod("callEvent", static_cast<int32_t>(event));
}

void CPartyTrackAndroid::payment(const char* itemName, int32_t price) {
    // CJavaAccessor has no shape for one string and one int, so the descriptor is spelled out
    // here.
    eng::jni::CallStaticVoid(CJavaAccessor::kActivityClass, "callPaymentEvent", "(Ljava/lang/String;I)V",
                             {itemName, price});
}

void CPartyTrack::tracking(eEventKindId kind) {
    switch (kind) {
        case kKindGameStart:
            gamestart();
            break;
        case kKindTutorialFinish:
            tutorialfinish();
            break;
        // A kind outside the enum, such as 2, is dropped without a log entry.
        default:
            break;
    }
}

void CPartyTrack::gamestart() {
    CPartyTrackAndroid::tracking(CPartyTrackAndroid::kEventGameStart);
}

void CPartyTrack::tutorialfinish() {
    CPartyTrackAndroid::tracking(CPartyTrackAndroid::kEventTutorialFinish);
}

void CPartyTrack::payment(const char* itemName, int32_t price) {
    CPartyTrackAndroid::payment(itemName, price);
}
