/*
 * Holds one bit per reason in a shared mask, and multi-touch follows whether that mask is zero.
 */
#include "app/CAppMultiTouchOff.h"

#include "app/CAppTool.h"

namespace {

constexpr uint32_t kInitialReasons = 1u << CAppMultiTouchOff::kFlagCamera;
uint32_t gReasons = kInitialReasons;

}  // namespace

void CAppMultiTouchOff::Set(int reason, bool on) {
    // Also keeps the shift below 32, beyond which it is undefined.
    if (reason >= 0 && reason < kMaxReasons) {
        const uint32_t bit = 1u << reason;
        gReasons = on ? (gReasons | bit) : (gReasons & ~bit);
    }
    CAppTool::MultiTouch(gReasons == 0);
}

uint32_t CAppMultiTouchOff::GetReasons() {
    return gReasons;
}
