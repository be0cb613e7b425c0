// The ship-base power-up condition notice.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuShipPowerUpCondition : public CStandInScreen {
public:
    CMenuShipPowerUpCondition() : CStandInScreen("CMenuShipPowerUpCondition") {}
    bool init() override { return InitStandIn(); }
};
