// The helper choice list of the chosen quest.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "menu/quest/CQuestListStandIn.h"

class CMenuHelperList : public CQuestListStandIn {
public:
    CMenuHelperList() : CQuestListStandIn("CMenuHelperList") {}
    static CMenuHelperList* create() { return CreateStandIn<CMenuHelperList>(nullptr); }
};
