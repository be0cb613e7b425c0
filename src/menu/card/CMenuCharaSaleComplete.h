// The sale result.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuCharaSaleComplete : public CStandInScreen {
public:
    CMenuCharaSaleComplete() : CStandInScreen("CMenuCharaSaleComplete") {}
    bool init() override { return InitStandIn(); }
};
