// The repeatable gem gacha's scratch screen (ten cards).
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuGachaGem_Normal : public CStandInScreen {
public:
    CMenuGachaGem_Normal() : CStandInScreen("CMenuGachaGem_Normal") {}
    bool init() override { return InitStandIn(); }
};
