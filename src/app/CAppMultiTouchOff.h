// The reasons for which multi-touch is switched off: multi-touch is on only while no reason is set.
// Reason 0 is set from the start; the battle map clears it while its scroll view takes input, so that
// two fingers can zoom. Main thread only.
#pragma once

#include <cstdint>

class CAppMultiTouchOff {
public:
    CAppMultiTouchOff() = delete;

    // Reason bits in use.
    enum nFlag { kFlagCamera = 0, kFlagBattleDialog = 1, kFlagAim = 2 };
    static constexpr int kMaxReasons = 32;

    // Sets (on) or clears the reason (32 or more changes nothing), then switches multi-touch on
    // exactly when no reason is left.
    static void Set(int reason, bool on);
    // The reason bits now.
    static uint32_t GetReasons();
};
