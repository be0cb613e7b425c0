// The share menu.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuTweetsMenu : public CStandInScreen {
public:
    CMenuTweetsMenu() : CStandInScreen("CMenuTweetsMenu") {}
    bool init() override { return InitStandIn(); }
    void ReInitialize() { Record("ReInitialize"); }
};
