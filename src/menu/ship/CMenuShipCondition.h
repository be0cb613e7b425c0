// The notice shown while the ship menu is locked.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuShipCondition : public CStandInScreen {
public:
    CMenuShipCondition() : CStandInScreen("CMenuShipCondition") {}
    bool init() override { return InitStandIn(); }
};
