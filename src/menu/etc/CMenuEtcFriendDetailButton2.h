// The friend detail pop-up of a pending request (approve or refuse).
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "menu/etc/CFriendDetailInfo.h"
#include "ui/CStandInScreen.h"

class CMenuEtcFriendDetailButton2 : public CStandInScreen {
public:
    CMenuEtcFriendDetailButton2() : CStandInScreen("CMenuEtcFriendDetailButton2") {}
    // Null (logged) when made to fail; null data is accepted.
    static CMenuEtcFriendDetailButton2* create(CFriendDetailInfo* data) {
        return CreateStandIn<CMenuEtcFriendDetailButton2>(data);
    }
    void ReInitialize() { Record("ReInitialize"); }
    void KeyBackClicked() { Record("KeyBackClicked"); }
};
