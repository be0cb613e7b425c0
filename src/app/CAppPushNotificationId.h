// The foundation's front of the push registration id, which the log-in requests send.
#pragma once

#include <string>

class CAppPushNotificationId {
public:
    CAppPushNotificationId() = delete;

    // Fetches the registration id from the device and keeps it.
    static void Initialize();
    // The kept id ("0" before Initialize).
    static std::string getId();
};
