// The notice that a ship-base power-up is open.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuShipPowerUpNewOpen : public CStandInScreen {
public:
    CMenuShipPowerUpNewOpen() : CStandInScreen("CMenuShipPowerUpNewOpen") {}
    bool init() override { return InitStandIn(); }
};
