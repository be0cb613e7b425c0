// The boot logo layer, whose logo sequence leads to the title.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CTitleBoot : public CStandInScreen {
public:
    CTitleBoot() : CStandInScreen("CTitleBoot") {}
    bool init() override { return InitStandIn(); }
};
