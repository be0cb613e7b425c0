// The duel deck choice.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuDuelDeckSelect : public CStandInScreen {
public:
    CMenuDuelDeckSelect() : CStandInScreen("CMenuDuelDeckSelect") {}
    bool init() override { return InitStandIn(); }
};
