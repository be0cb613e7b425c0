// The first-run gacha.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuGachaFirst : public CStandInScreen {
public:
    CMenuGachaFirst() : CStandInScreen("CMenuGachaFirst") {}
    bool init() override { return InitStandIn(); }
};
