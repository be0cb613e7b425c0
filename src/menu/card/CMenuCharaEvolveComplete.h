// The evolved card's status dialog.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuCharaEvolveComplete : public CStandInScreen {
public:
    CMenuCharaEvolveComplete() : CStandInScreen("CMenuCharaEvolveComplete") {}
    bool init() override { return InitStandIn(); }
};
