// The terms pages.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuEtcTerms : public CStandInScreen {
public:
    CMenuEtcTerms() : CStandInScreen("CMenuEtcTerms") {}
    bool init() override { return InitStandIn(); }
};
