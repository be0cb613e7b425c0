// The device-transfer confirmation (the account to continue with).
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CTitleDeviceCodeConfirm : public CStandInScreen {
public:
    CTitleDeviceCodeConfirm() : CStandInScreen("CTitleDeviceCodeConfirm") {}
    bool init() override { return InitStandIn(); }
};
