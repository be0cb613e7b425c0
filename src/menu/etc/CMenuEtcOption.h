// The options page.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuEtcOption : public CStandInScreen {
public:
    CMenuEtcOption() : CStandInScreen("CMenuEtcOption") {}
    bool init() override { return InitStandIn(); }
};
