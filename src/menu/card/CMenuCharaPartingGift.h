// The dialog listing the items left by released cards.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuCharaPartingGift : public CStandInScreen {
public:
    CMenuCharaPartingGift() : CStandInScreen("CMenuCharaPartingGift") {}
    bool init() override { return InitStandIn(); }
};
