// The device-transfer id and code entry.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CTitleDeviceCodeInput : public CStandInScreen {
public:
    CTitleDeviceCodeInput() : CStandInScreen("CTitleDeviceCodeInput") {}
    bool init() override { return InitStandIn(); }
    void ReInitialize() { Record("ReInitialize"); }
};
