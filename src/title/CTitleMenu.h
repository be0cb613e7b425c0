// The title menu layer hosting the title menu panel.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CTitleMenu : public CStandInScreen {
public:
    CTitleMenu() : CStandInScreen("CTitleMenu") {}
    bool init() override { return InitStandIn(); }
};
