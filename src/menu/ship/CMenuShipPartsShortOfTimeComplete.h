// The notice that a part order was finished.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuShipPartsShortOfTimeComplete : public CStandInScreen {
public:
    CMenuShipPartsShortOfTimeComplete() : CStandInScreen("CMenuShipPartsShortOfTimeComplete") {}
    bool init() override { return InitStandIn(); }
};
