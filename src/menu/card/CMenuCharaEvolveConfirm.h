// The evolve confirmation.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuCharaEvolveConfirm : public CStandInScreen {
public:
    CMenuCharaEvolveConfirm() : CStandInScreen("CMenuCharaEvolveConfirm") {}
    bool init() override { return InitStandIn(); }
    void KeyBackClicked() { Record("KeyBackClicked"); }
};
