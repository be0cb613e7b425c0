// The user-name change page.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include <string>

#include "menu/common/CMenuInputBase.h"
#include "ui/CStandInScreen.h"

class CMenuEtcUserName : public CStandInScreen {
public:
    using nJsonType = CMenuInputBase::nJsonType;

    CMenuEtcUserName() : CStandInScreen("CMenuEtcUserName") {}
    static CMenuEtcUserName* create(nJsonType type) {
        CMenuEtcUserName* screen = CreateStandIn<CMenuEtcUserName>(nullptr, std::to_string(type));
        if (screen) screen->mType = type;
        return screen;
    }
    nJsonType GetType() const { return mType; }

private:
    nJsonType mType = CMenuInputBase::kJsonUserName;
};
