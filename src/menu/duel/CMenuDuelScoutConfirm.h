// The scout confirmation.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuDuelScoutConfirm : public CStandInScreen {
public:
    CMenuDuelScoutConfirm() : CStandInScreen("CMenuDuelScoutConfirm") {}
    bool init() override { return InitStandIn(); }
};
