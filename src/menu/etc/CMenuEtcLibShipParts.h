// The ship-part collection book.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuEtcLibShipParts : public CStandInScreen {
public:
    CMenuEtcLibShipParts() : CStandInScreen("CMenuEtcLibShipParts") {}
    bool init() override { return InitStandIn(); }
};
