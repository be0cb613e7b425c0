// The friend detail pop-up.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "menu/etc/CFriendDetailInfo.h"
#include "ui/CStandInScreen.h"

class CMenuEtcFriendDetail : public CStandInScreen {
public:
    CMenuEtcFriendDetail() : CStandInScreen("CMenuEtcFriendDetail") {}
    // Null (logged) when made to fail; null data is accepted.
    static CMenuEtcFriendDetail* create(CFriendDetailInfo* data) {
        return CreateStandIn<CMenuEtcFriendDetail>(data);
    }
    void ReInitialize(CFriendDetailInfo* info) { Record("ReInitialize", info); }
    void KeyBackClicked() { Record("KeyBackClicked"); }
};
