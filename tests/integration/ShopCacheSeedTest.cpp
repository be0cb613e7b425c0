// The shop caches over the seed player as the start-up brings it: parts in the library (on its
// ships), on order or behind an uncleared quest are not offered; clearing the quest offers that part.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuChainFixture.h"
#include "data/tPartsParam.h"
#include "menu/shop/CMenuShopQuestMapList.h"
#include "menu/shop/CMenuShopShipPartsList.h"

namespace {

using Parts = CMenuShopShipPartsList;

class ShopCacheSeedTest : public menu_chain::MenuChainTest {
protected:
    void TearDown() override {
        Parts::mShopCacheList.clear();
        Parts::mSortList.clear();
        CMenuShopQuestMapList::mShopCacheList.clear();
        MenuChainTest::TearDown();
    }
    static std::vector<std::string> Offered() {
        std::vector<std::string> ids;
        for (const Parts::tShopCache& entry : Parts::mShopCacheList) ids.push_back(entry.mpParam->Id());
        return ids;
    }
    static bool Has(const std::vector<std::string>& ids, const char* id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

TEST_F(ShopCacheSeedTest, TheSeedPlayersOwnedOrderedAndLockedPartsAreNotOffered) {
    ASSERT_NO_FATAL_FAILURE(LoadPlayer());
    Parts::RefreshShopCache();
    const std::vector<std::string> offered = Offered();
    for (const char* id : {"pt0001", "pt0002", "pt0003", "pt0007", "pt0009", "pt0011"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Has(offered, id));
    }
    EXPECT_TRUE(Has(offered, "pt0004"));
    EXPECT_TRUE(Parts::mIsNew);

    User().mMapList.mQuestClearList.push_back("qu00042");
    Parts::RefreshShopCache();
    EXPECT_TRUE(Has(Offered(), "pt0011"));
}

}  // namespace
