// The map list, the first step of the quest path.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "menu/quest/CMenuQuestListBase.h"

class CMenuMapList : public CMenuQuestListBase {
public:
    CMenuMapList() : CMenuQuestListBase("CMenuMapList") {}
    bool init() override { return InitStandIn(); }
    bool ReInitialize(eng::Ref* param) override { return CMenuQuestListBase::ReInitialize(param); }
};
