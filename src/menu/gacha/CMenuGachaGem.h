// The once-only gem gacha's scratch screen (five cards).
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuGachaGem : public CStandInScreen {
public:
    CMenuGachaGem() : CStandInScreen("CMenuGachaGem") {}
    bool init() override { return InitStandIn(); }
    void KeyBackClicked() { Record("KeyBackClicked"); }
};
