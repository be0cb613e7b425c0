// The map list of the shop.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include <string>

#include "menu/shop/CMenuShopBaseList.h"

class CMenuShopQuestMapList : public CMenuShopBaseList {
public:
    CMenuShopQuestMapList() : CMenuShopBaseList("CMenuShopQuestMapList") {}
    static CMenuShopQuestMapList* create(nListType type) {
        CMenuShopQuestMapList* screen = CreateStandIn<CMenuShopQuestMapList>(nullptr, std::to_string(type));
        if (screen) screen->mType = type;
        return screen;
    }
    nListType GetType() const { return mType; }

private:
    nListType mType = kListOwnLayer;
};
