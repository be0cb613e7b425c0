// The medal trade.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuDuelMedalTrade : public CStandInScreen {
public:
    CMenuDuelMedalTrade() : CStandInScreen("CMenuDuelMedalTrade") {}
    bool init() override { return InitStandIn(); }
    void KeyBackClicked() { Record("KeyBackClicked"); }
    void ReInitialize() { Record("ReInitialize"); }
};
