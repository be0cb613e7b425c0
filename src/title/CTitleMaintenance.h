// The maintenance notice layer.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CTitleMaintenance : public CStandInScreen {
public:
    CTitleMaintenance() : CStandInScreen("CTitleMaintenance") {}
    bool init() override { return InitStandIn(); }
};
