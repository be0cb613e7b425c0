// The gift-code page.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuEtcSerialCode : public CStandInScreen {
public:
    CMenuEtcSerialCode() : CStandInScreen("CMenuEtcSerialCode") {}
    bool init() override { return InitStandIn(); }
};
