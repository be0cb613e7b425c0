// The inquiry dialog after a fatal error: the error title, the inquiry message and a button that
// opens the inquiry page.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuAskNumber : public CStandInScreen {
public:
    CMenuAskNumber() : CStandInScreen("CMenuAskNumber") {}
    bool init() override { return InitStandIn(); }
};
