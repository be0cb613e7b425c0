// The duel unlock condition notice.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuDuelCondition : public CStandInScreen {
public:
    CMenuDuelCondition() : CStandInScreen("CMenuDuelCondition") {}
    bool init() override { return InitStandIn(); }
};
