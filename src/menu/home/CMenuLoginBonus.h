// The daily login bonus screen.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuLoginBonus : public CStandInScreen {
public:
    CMenuLoginBonus() : CStandInScreen("CMenuLoginBonus") {}
    bool init() override { return InitStandIn(); }
};
