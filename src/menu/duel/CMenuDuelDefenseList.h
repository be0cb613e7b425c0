// The defence log.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuDuelDefenseList : public CStandInScreen {
public:
    CMenuDuelDefenseList() : CStandInScreen("CMenuDuelDefenseList") {}
    bool init() override { return InitStandIn(); }
    void ReInitialize(eng::Ref* param) { Record("ReInitialize", param); }
};
