// The base of the ship-part list screens: the back key they share.
// A stand-in until the ship screens are built: it records what the scenes call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuShipPartsListBase : public CStandInScreen {
public:
    bool init() override { return InitStandIn(); }
    virtual void KeyBackClicked() { Record("KeyBackClicked"); }

protected:
    explicit CMenuShipPartsListBase(const char* className) : CStandInScreen(className) {}
};
