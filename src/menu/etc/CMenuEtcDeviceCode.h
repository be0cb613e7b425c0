// The transfer-code page.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuEtcDeviceCode : public CStandInScreen {
public:
    CMenuEtcDeviceCode() : CStandInScreen("CMenuEtcDeviceCode") {}
    bool init() override { return InitStandIn(); }
};
