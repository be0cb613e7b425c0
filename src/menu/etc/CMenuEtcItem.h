// The owned-item list.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuEtcItem : public CStandInScreen {
public:
    CMenuEtcItem() : CStandInScreen("CMenuEtcItem") {}
    bool init() override { return InitStandIn(); }
    void KeyBackClicked() { Record("KeyBackClicked"); }
};
