// The power-up result effect.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuCharaPowerUpEffect : public CStandInScreen {
public:
    CMenuCharaPowerUpEffect() : CStandInScreen("CMenuCharaPowerUpEffect") {}
    bool init() override { return InitStandIn(); }
};
