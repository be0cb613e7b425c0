// The first-run terms consent dialog.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuFirstPolicy : public CStandInScreen {
public:
    CMenuFirstPolicy() : CStandInScreen("CMenuFirstPolicy") {}
    bool init() override { return InitStandIn(); }
    void ReInitialize() { Record("ReInitialize"); }
};
