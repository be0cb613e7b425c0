// The ship choice before and after construction.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuShipDeckSelect : public CStandInScreen {
public:
    CMenuShipDeckSelect() : CStandInScreen("CMenuShipDeckSelect") {}
    bool init() override { return InitStandIn(); }
};
