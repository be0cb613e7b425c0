// The ship menu top.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuShip : public CStandInScreen {
public:
    CMenuShip() : CStandInScreen("CMenuShip") {}
    bool init() override { return InitStandIn(); }
    void RefreshUI() { Record("RefreshUI"); }
};
