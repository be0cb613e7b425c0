// The age question before a gem purchase.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuShopAgeVerification : public CStandInScreen {
public:
    CMenuShopAgeVerification() : CStandInScreen("CMenuShopAgeVerification") {}
    bool init() override { return InitStandIn(); }
    void KeyBackClicked() { Record("KeyBackClicked"); }
    void CallbackReleaseButton_Close(eng::Ref* sender) { Record("CallbackReleaseButton_Close", sender); }
};
