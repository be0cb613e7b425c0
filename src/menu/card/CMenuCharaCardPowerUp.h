// The power-up material selection.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "menu/card/CMenuCharaCardSelectBase.h"

class CMenuCharaCardPowerUp : public CMenuCharaCardSelectBase {
public:
    CMenuCharaCardPowerUp() : CMenuCharaCardSelectBase("CMenuCharaCardPowerUp") {}
    bool init() override { return InitStandIn(); }
    void RefreshCardMark() override { Record("RefreshCardMark"); }
};
