// The notice list.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuEtcNotice : public CStandInScreen {
public:
    CMenuEtcNotice() : CStandInScreen("CMenuEtcNotice") {}
    bool init() override { return InitStandIn(); }
};
