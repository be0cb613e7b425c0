// The foundation's front of the device identifier: the one source of the "uuid" that the start-up,
// log-in, transfer-code and debug requests send.
#pragma once

#include <string>

class CAppDeviceId {
public:
    CAppDeviceId() = delete;

    // The device identifier as the device helper gives it ("" when the Java side gives none).
    static std::string getId();
};
