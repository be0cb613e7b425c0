// The friend-point gacha's scratch screen (ten cards).
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuGachaFree : public CStandInScreen {
public:
    CMenuGachaFree() : CStandInScreen("CMenuGachaFree") {}
    bool init() override { return InitStandIn(); }
};
