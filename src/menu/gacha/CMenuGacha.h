// The gacha top.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuGacha : public CStandInScreen {
public:
    CMenuGacha() : CStandInScreen("CMenuGacha") {}
    bool init() override { return InitStandIn(); }
    void ReInitialize() { Record("ReInitialize"); }
    void KeyBackClicked() { Record("KeyBackClicked"); }
};
