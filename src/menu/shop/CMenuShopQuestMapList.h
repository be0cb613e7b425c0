// The map list of the shop, and the process-wide cache of the maps on sale that the player can still
// buy (kept here so the menu frame's shop badge can rebuild it without any shop screen).
// The screen is a stand-in until it is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen). The cache is complete.
#pragma once

#include <string>
#include <vector>

class tMapParam;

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

    struct tShopCache {
        const tMapParam* mpParam = nullptr;
        // Not looked at yet.
        bool mIsNew = false;
    };
    // Rebuilds the cache from an empty one: the shop maps in their term, in table order, that are
    // unlocked and not owned.
    static void RefreshShopCache();
    // The last entry; null when the cache is empty.
    static const tShopCache* GetShopCacheEnd();

    // The last rebuild found an entry not looked at yet.
    static bool mIsNew;
    static std::vector<tShopCache> mShopCacheList;

private:
    nListType mType = kListOwnLayer;
};
