// The gem shortage dialog of the battle continue.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuBattleContinue : public CStandInScreen {
public:
    CMenuBattleContinue() : CStandInScreen("CMenuBattleContinue") {}
    bool init() override { return InitStandIn(); }
    void ReInitialize() { Record("ReInitialize"); }
};
