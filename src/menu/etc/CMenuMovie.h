// The movie menu.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuMovie : public CStandInScreen {
public:
    CMenuMovie() : CStandInScreen("CMenuMovie") {}
    bool init() override { return InitStandIn(); }
    void KeyBackClicked() { Record("KeyBackClicked"); }
    void ReInitialize() { Record("ReInitialize"); }
};
