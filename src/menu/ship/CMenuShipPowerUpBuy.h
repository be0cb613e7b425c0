// The ship-base power-up purchase.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuShipPowerUpBuy : public CStandInScreen {
public:
    CMenuShipPowerUpBuy() : CStandInScreen("CMenuShipPowerUpBuy") {}
    bool init() override { return InitStandIn(); }
    void CallbackReleaseButton_Cancel(eng::Ref* sender) { Record("CallbackReleaseButton_Cancel", sender); }
};
