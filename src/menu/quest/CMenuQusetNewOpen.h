// The notice that a new map is open.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuQusetNewOpen : public CStandInScreen {
public:
    CMenuQusetNewOpen() : CStandInScreen("CMenuQusetNewOpen") {}
    bool init() override { return InitStandIn(); }
};
