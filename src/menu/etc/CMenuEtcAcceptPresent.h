// The received-presents notice.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuEtcAcceptPresent : public CStandInScreen {
public:
    CMenuEtcAcceptPresent() : CStandInScreen("CMenuEtcAcceptPresent") {}
    bool init() override { return InitStandIn(); }
};
