// The gem pack list.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include <string>

#include "menu/shop/CMenuShopBaseList.h"

class CMenuShopGemList : public CMenuShopBaseList {
public:
    CMenuShopGemList() : CMenuShopBaseList("CMenuShopGemList") {}
    static CMenuShopGemList* create(nListType type) {
        CMenuShopGemList* screen = CreateStandIn<CMenuShopGemList>(nullptr, std::to_string(type));
        if (screen) screen->mType = type;
        return screen;
    }
    void ReInitialize() override { Record("ReInitialize"); }
    nListType GetType() const { return mType; }

private:
    nListType mType = kListOwnLayer;
};
