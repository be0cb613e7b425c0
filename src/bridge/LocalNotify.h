// The local-notification front: shows a numbered notification after a delay and cancels it, through the
// activity class. Numbers: 1 stamina full, 2 ship part done. Main thread only.
#pragma once

#include <cstdint>

class LocalNotify {
public:
    static constexpr int32_t kStaminaFull = 1;
    static constexpr int32_t kShipPartDone = 2;

    LocalNotify() = delete;

    // Notification `number` with `message`, shown `delaySeconds` from now.
    static void Show(const char* message, int32_t delaySeconds, int32_t number);
    static void Cancel(int32_t number);
    // Does nothing (the platform keeps no list to clear).
    static void Clear();
};
