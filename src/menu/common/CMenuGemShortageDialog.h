// The gem shortage dialog.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuGemShortageDialog : public CStandInScreen {
public:
    CMenuGemShortageDialog() : CStandInScreen("CMenuGemShortageDialog") {}
    bool init() override { return InitStandIn(); }
    void KeyBackClicked() { Record("KeyBackClicked"); }
    void ReInitialize() { Record("ReInitialize"); }
};
