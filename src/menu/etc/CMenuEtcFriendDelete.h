// The friend deletion confirmation.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "menu/etc/CFriendDetailInfo.h"
#include "ui/CStandInScreen.h"

class CMenuEtcFriendDelete : public CStandInScreen {
public:
    CMenuEtcFriendDelete() : CStandInScreen("CMenuEtcFriendDelete") {}
    // Null (logged) when made to fail; null data is accepted.
    static CMenuEtcFriendDelete* create(CFriendDetailInfo* data) {
        return CreateStandIn<CMenuEtcFriendDelete>(data);
    }
    void ReInitialize() { Record("ReInitialize"); }
    void KeyBackClicked() { Record("KeyBackClicked"); }
};
