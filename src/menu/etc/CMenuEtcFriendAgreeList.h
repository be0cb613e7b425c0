// The list of pending friend requests.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "menu/quest/CQuestListStandIn.h"

class CMenuEtcFriendAgreeList : public CQuestListStandIn {
public:
    CMenuEtcFriendAgreeList() : CQuestListStandIn("CMenuEtcFriendAgreeList") {}
    bool init() override { return InitStandIn(); }
    bool ReInitialize(eng::Ref* param) override { return CQuestListStandIn::ReInitialize(param); }
};
