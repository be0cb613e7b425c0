// The duel top.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuDuelTop : public CStandInScreen {
public:
    CMenuDuelTop() : CStandInScreen("CMenuDuelTop") {}
    bool init() override { return InitStandIn(); }
    void ReInitialize(eng::Ref* param) { Record("ReInitialize", param); }
};
