// The friend search page.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "menu/common/CMenuInputBase.h"
#include "ui/CStandInScreen.h"

class CMenuEtcFriendSearch : public CStandInScreen {
public:
    CMenuEtcFriendSearch() : CStandInScreen("CMenuEtcFriendSearch") {}
    bool init() override { return InitStandIn(); }
    void ReInitialize() { Record("ReInitialize"); }
    void KeyBackClicked() { Record("KeyBackClicked"); }
};
