// The ship-part list of the shop, and the process-wide cache of the parts on sale that the player can
// still buy (kept here so the menu frame's shop badge can rebuild it without any shop screen).
// The screen is a stand-in until it is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen). The cache is complete.
#pragma once

#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "menu/ship/CAppShipPartsSort.h"

#include "menu/shop/CMenuShopBaseList.h"

class CMenuShopShipPartsList : public CMenuShopBaseList {
public:
    CMenuShopShipPartsList() : CMenuShopBaseList("CMenuShopShipPartsList") {}
    static CMenuShopShipPartsList* create(nListType type) {
        CMenuShopShipPartsList* screen = CreateStandIn<CMenuShopShipPartsList>(nullptr, std::to_string(type));
        if (screen) screen->mType = type;
        return screen;
    }
    nListType GetType() const { return mType; }

    struct tShopCache {
        const tPartsParam* mpParam = nullptr;
        // Not looked at yet.
        bool mIsNew = false;
    };
    // Rebuilds the cache from an empty one: the parts on sale now in the shop's order, leaving out the
    // ones behind an uncleared map, in the parts library or on order. Answers the time it used.
    static time_t RefreshShopCache();
    // The first / last entry; null when the cache is empty.
    static const tShopCache* GetShopCacheBegin();
    static const tShopCache* GetShopCacheEnd();

    // The last rebuild found an entry not looked at yet.
    static bool mIsNew;
    // The work list of the last rebuild.
    static std::deque<CAppShipPartsSort::tSortNode> mSortList;
    static std::vector<tShopCache> mShopCacheList;

private:
    nListType mType = kListOwnLayer;
};
