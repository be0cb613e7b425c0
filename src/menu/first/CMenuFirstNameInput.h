// The first-run crew name entry.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include <string>

#include "menu/common/CMenuInputBase.h"

class CMenuFirstNameInput : public CMenuInputBase {
public:
    CMenuFirstNameInput() : CMenuInputBase("CMenuFirstNameInput") {}
    static CMenuFirstNameInput* create(nJsonType type) {
        CMenuFirstNameInput* screen = CreateStandIn<CMenuFirstNameInput>(nullptr, std::to_string(type));
        if (screen) screen->mType = type;
        return screen;
    }
    void ReInitialize() override { Record("ReInitialize"); }
    nJsonType GetType() const { return mType; }

private:
    nJsonType mType = kJsonUserName;
};
