// The starter character choice.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuFirstCharaSelect : public CStandInScreen {
public:
    CMenuFirstCharaSelect() : CStandInScreen("CMenuFirstCharaSelect") {}
    bool init() override { return InitStandIn(); }
    void ReInitialize() { Record("ReInitialize"); }
};
