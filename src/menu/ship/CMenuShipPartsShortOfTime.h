// The finish-now dialog of a part order.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuShipPartsShortOfTime : public CStandInScreen {
public:
    CMenuShipPartsShortOfTime() : CStandInScreen("CMenuShipPartsShortOfTime") {}
    bool init() override { return InitStandIn(); }
    void KeyBackClicked() { Record("KeyBackClicked"); }
};
