// The character collection book.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuEtcLibChara : public CStandInScreen {
public:
    CMenuEtcLibChara() : CStandInScreen("CMenuEtcLibChara") {}
    bool init() override { return InitStandIn(); }
};
