// The title screen layer.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CTitleLogo : public CStandInScreen {
public:
    CTitleLogo() : CStandInScreen("CTitleLogo") {}
    bool init() override { return InitStandIn(); }
    void ReInitialize() { Record("ReInitialize"); }
};
