// The friend search page.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "menu/common/CMenuInputBase.h"

class CMenuEtcFriendSearch : public CMenuInputBase {
public:
    CMenuEtcFriendSearch() : CMenuInputBase("CMenuEtcFriendSearch") {}
    bool init() override { return InitStandIn(); }
    void ReInitialize() override { Record("ReInitialize"); }
    void KeyBackClicked() { Record("KeyBackClicked"); }
};
