// The dialog shown when the player holds too many cards.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuExcessCharaCard : public CStandInScreen {
public:
    CMenuExcessCharaCard() : CStandInScreen("CMenuExcessCharaCard") {}
    bool init() override { return InitStandIn(); }
    void KeyBackClicked() { Record("KeyBackClicked"); }
};
