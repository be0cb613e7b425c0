// The device-transfer completion notice.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CTitleDeviceCodeComplete : public CStandInScreen {
public:
    CTitleDeviceCodeComplete() : CStandInScreen("CTitleDeviceCodeComplete") {}
    bool init() override { return InitStandIn(); }
};
