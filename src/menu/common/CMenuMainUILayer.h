// The menu frame's root layer.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuMainUILayer : public CStandInScreen {
public:
    CMenuMainUILayer() : CStandInScreen("CMenuMainUILayer") {}
    bool init() override { return InitStandIn(); }
    void ReInitialize(bool noParameter) { Record("ReInitialize", nullptr, noParameter ? "true" : "false"); }
};
