// The helper choice list of the chosen quest.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "menu/quest/CMenuQuestListBase.h"

class CMenuHelperList : public CMenuQuestListBase {
public:
    CMenuHelperList() : CMenuQuestListBase("CMenuHelperList") {}
    static CMenuHelperList* create() { return CreateStandIn<CMenuHelperList>(nullptr); }
};
