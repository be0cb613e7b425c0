// The hand-off to the app-promotion page.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuToAppliPromotion : public CStandInScreen {
public:
    CMenuToAppliPromotion() : CStandInScreen("CMenuToAppliPromotion") {}
    bool init() override { return InitStandIn(); }
};
