// The quest and duel result screen.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuQuestReward : public CStandInScreen {
public:
    CMenuQuestReward() : CStandInScreen("CMenuQuestReward") {}
    bool init() override { return InitStandIn(); }
    void ReInitialize() { Record("ReInitialize"); }
};
