// The character (card) menu top.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuCharacter : public CStandInScreen {
public:
    CMenuCharacter() : CStandInScreen("CMenuCharacter") {}
    bool init() override { return InitStandIn(); }
};
