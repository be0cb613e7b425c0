// The home screen.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"
#include "ui/CUIDelegate.h"

class CMenuHome : public CStandInScreen, public CUIDelegate {
public:
    CMenuHome() : CStandInScreen("CMenuHome") {}
    bool init() override { return InitStandIn(); }
    void ReInitialize() { Record("ReInitialize"); }
    void callbackMenu(const char* command) override {
        Record("callbackMenu", nullptr, command ? command : "");
    }
};
