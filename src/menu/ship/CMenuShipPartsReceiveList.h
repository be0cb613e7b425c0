// The list of the player's part orders.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "menu/ship/CMenuShipPartsListBase.h"

class CMenuShipPartsReceiveList : public CMenuShipPartsListBase {
public:
    CMenuShipPartsReceiveList() : CMenuShipPartsListBase("CMenuShipPartsReceiveList") {}
    bool init() override { return InitStandIn(); }
    void RefreshList() { Record("RefreshList"); }
};
