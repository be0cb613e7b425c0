// The friend permission pop-up.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "menu/etc/CFriendDetailInfo.h"
#include "ui/CStandInScreen.h"

class CMenuEtcFriendPermission : public CStandInScreen {
public:
    CMenuEtcFriendPermission() : CStandInScreen("CMenuEtcFriendPermission") {}
    // Null (logged) when made to fail; null data is accepted.
    static CMenuEtcFriendPermission* create(CFriendDetailInfo* data) {
        return CreateStandIn<CMenuEtcFriendPermission>(data);
    }
    void ReInitialize() { Record("ReInitialize"); }
};
