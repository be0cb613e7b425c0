// The shop caches: the parts on sale in the shop's order without the ones behind an uncleared map, in
// the library or on order; the shop maps in their term that are unlocked and not owned; the NEW flag
// from the look marks; every rebuild starting from an empty cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CSaveData.h"
#include "data/CUserData.h"
#include "data/tMapParam.h"
#include "data/tPartsParam.h"
#include "engine/base/Clock.h"
#include "menu/shop/CMenuShopQuestMapList.h"
#include "menu/shop/CMenuShopShipPartsList.h"
#include "support/MasterTestFixture.h"

namespace {

using Parts = CMenuShopShipPartsList;
using Maps = CMenuShopQuestMapList;

// Builds both shop caches from small hand-written tables and checks what they hold, in what order,
// and whether the NEW flag is raised. Each test changes the player's holdings, the look marks, the
// clock or the tables first and then calls RefreshShopCache, because the lists show the state as
// of the last refresh. The cached entries are pointers into the loaded tables, and the lists are
// static, so they outlive a test and TearDown empties them.
class ShopCacheTest : public master_test::MasterDataTest {
protected:
    void SetUp() override {
        // Noon on 15 June lies before the July terms of pt0005 and mp0033, so both start out of
        // sale until a test moves the clock.
        eng::Clock::setTime(master_test::LocalTime(2026, 6, 15, 12));
        // pt0001 to pt0003 exercise the sort, pt0004 waits for a quest, pt0005 waits for its term,
        // and pt0006 and pt0007 are free for the tests to own, order or mark.
        Load(eMasterTable::kParts, R"([
            {"id": "pt0001", "element": 2, "bookNo": 1, "shopOrder": 1},
            {"id": "pt0002", "element": 1, "bookNo": 2, "shopOrder": 1},
            {"id": "pt0003", "element": 1, "bookNo": 3, "shopOrder": 9},
            {"id": "pt0004", "element": 1, "bookNo": 4, "shopOrder": 5, "unlockMapId": "qu00012"},
            {"id": "pt0005", "element": 1, "bookNo": 5, "termStart": "2026/07/01 00:00:00",
             "termEnd": "2026/07/31 00:00:00"},
            {"id": "pt0006", "element": 3, "bookNo": 6},
            {"id": "pt0007", "element": 3, "bookNo": 7}])");
        // mp0001 is the row with salesKind 0 and must stay out of every expected list, although it
        // has no term and no quest to hold it back.
        Load(eMasterTable::kMap, R"([
            {"id": "mp0001", "salesKind": 0},
            {"id": "mp0030", "salesKind": 3},
            {"id": "mp0031", "salesKind": 3, "needClearQuestId": "qu00012"},
            {"id": "mp0032", "salesKind": 3},
            {"id": "mp0033", "salesKind": 3, "termStart": "2026/07/01 00:00:00", "termEnd": "2026/07/31 00:00:00"}])");
    }
    void TearDown() override {
        eng::Clock::clearOverride();
        // These are static members, so without the clearing the next test would start with this
        // test's entries and flags.
        Parts::mShopCacheList.clear();
        Parts::mSortList.clear();
        Parts::mIsNew = false;
        Maps::mShopCacheList.clear();
        Maps::mIsNew = false;
    }
    static std::vector<std::string> PartIds() {
        std::vector<std::string> ids;
        // Ids are collected in cache order, so comparing the result checks the sorting as well as
        // the membership.
        for (const Parts::tShopCache& entry : Parts::mShopCacheList) ids.push_back(entry.mpParam->Id());
        return ids;
    }
    static std::vector<std::string> MapIds() {
        std::vector<std::string> ids;
        for (const Maps::tShopCache& entry : Maps::mShopCacheList) ids.push_back(entry.mpParam->Id());
        return ids;
    }

    // RefreshShopCache takes no argument yet follows changes made to these two objects. gtest
    // builds a new fixture for each test, so both start fresh.
    CUserData mUser;
    CSaveData mSave;
};

TEST_F(ShopCacheTest, PartsOnSaleInTheShopOrderLeaveOutLockedOwnedAndOrderedOnes) {
    mUser.mPartsList.push_back({"pt0006"});
    mUser.mOrder.mOrderList.push_back({"pt0007", 0});
    // The refresh returns the game clock's time at which it ran.
    EXPECT_EQ(Parts::RefreshShopCache(), master_test::LocalTime(2026, 6, 15, 12));
    // element, then the larger shop order value, then the picture-book number
    EXPECT_EQ(PartIds(), (std::vector<std::string>{"pt0003", "pt0002", "pt0001"}));
    EXPECT_TRUE(Parts::mIsNew);
    EXPECT_EQ(Parts::GetShopCacheBegin()->mpParam, tPartsParam::Find("pt0003"));
    // GetShopCacheEnd gives the last entry, not one past it, so it may be dereferenced when it is
    // not null.
    EXPECT_EQ(Parts::GetShopCacheEnd()->mpParam, tPartsParam::Find("pt0001"));

    // The cleared quest unlocks pt0004 and 2 July opens the term of pt0005. Within element 1 the
    // shop orders 9, 5 and 1 give pt0003, pt0004, pt0002, and pt0005 follows because it has no
    // shop order.
    mUser.mMapList.mQuestClearList.push_back("qu00012");
    eng::Clock::setTime(master_test::LocalTime(2026, 7, 2));
    Parts::RefreshShopCache();
    EXPECT_EQ(PartIds(), (std::vector<std::string>{"pt0003", "pt0004", "pt0002", "pt0005", "pt0001"}));
}

TEST_F(ShopCacheTest, LookedAtEntriesStayButNoLongerRaiseTheFlag) {
    // Of the five parts on sale in June, pt0007 alone is left unmarked, so it alone must keep the
    // list's flag up.
    for (const char* id : {"pt0001", "pt0002", "pt0003", "pt0006"}) mSave.Data().SetLookShopParts(id);
    Parts::RefreshShopCache();
    EXPECT_EQ(PartIds(), (std::vector<std::string>{"pt0003", "pt0002", "pt0001", "pt0006", "pt0007"}));
    EXPECT_TRUE(Parts::mIsNew) << "pt0007 is still new";
    EXPECT_TRUE(Parts::mShopCacheList.back().mIsNew);
    mSave.Data().SetLookShopParts("pt0007");
    Parts::RefreshShopCache();
    EXPECT_EQ(PartIds().size(), 5u);
    EXPECT_FALSE(Parts::mIsNew);
    for (const Parts::tShopCache& entry : Parts::mShopCacheList) EXPECT_FALSE(entry.mIsNew);

    Maps::RefreshShopCache();
    EXPECT_EQ(MapIds(), (std::vector<std::string>{"mp0030", "mp0032"}));
    EXPECT_TRUE(Maps::mIsNew);
    // The list flag is raised while at least one entry is new: marking mp0030 clears its own flag,
    // but mp0032 still holds the shared one.
    mSave.Data().SetLookMap("mp0030");
    Maps::RefreshShopCache();
    EXPECT_TRUE(Maps::mIsNew) << "mp0032 is still new";
    EXPECT_FALSE(Maps::mShopCacheList[0].mIsNew);
    mSave.Data().SetLookMap("mp0032");
    Maps::RefreshShopCache();
    EXPECT_FALSE(Maps::mIsNew);
    EXPECT_EQ(Maps::GetShopCacheEnd()->mpParam, tMapParam::Find("mp0032"));
}

TEST_F(ShopCacheTest, ARebuildStartsEmptyAndNothingOnSaleLeavesNoEntryAndNoFlag) {
    // Both lists are filled first, so that finding them empty later proves a rebuild clears them.
    Parts::RefreshShopCache();
    Maps::RefreshShopCache();
    ASSERT_FALSE(Parts::mShopCacheList.empty());
    ASSERT_FALSE(Maps::mShopCacheList.empty());

    // Four parts are owned and the fifth is on order, which uses up the June sale: pt0004 is still
    // locked and pt0005 is out of term.
    for (const char* id : {"pt0001", "pt0002", "pt0003", "pt0006"}) mUser.mPartsList.push_back({id});
    mUser.mOrder.mOrderList.push_back({"pt0007", 0});
    // A map counts as owned from either list, so one goes into the event maps and the other into
    // the story maps.
    mUser.mMapList.mEventMapList.emplace_back();
    mUser.mMapList.mEventMapList.back().mMapId = "mp0030";
    mUser.mMapList.mStoryMapList.emplace_back();
    mUser.mMapList.mStoryMapList.back().mMapId = "mp0032";
    Parts::RefreshShopCache();
    Maps::RefreshShopCache();
    EXPECT_TRUE(Parts::mShopCacheList.empty());
    EXPECT_FALSE(Parts::mIsNew);
    // An empty cache answers with null, so callers must check before dereferencing.
    EXPECT_EQ(Parts::GetShopCacheBegin(), nullptr);
    EXPECT_EQ(Parts::GetShopCacheEnd(), nullptr);
    EXPECT_TRUE(Maps::mShopCacheList.empty()) << "mp0031 waits for its quest";
    EXPECT_FALSE(Maps::mIsNew);
    EXPECT_EQ(Maps::GetShopCacheEnd(), nullptr);

    // The quest and the date bring in mp0031 and mp0033, while the two owned maps stay out.
    mUser.mMapList.mQuestClearList.push_back("qu00012");
    eng::Clock::setTime(master_test::LocalTime(2026, 7, 2));
    Maps::RefreshShopCache();
    EXPECT_EQ(MapIds(), (std::vector<std::string>{"mp0031", "mp0033"}));
}

TEST_F(ShopCacheTest, EntriesMadeBeforeTheTablesWereReplacedAreDropped) {
    Parts::RefreshShopCache();
    Maps::RefreshShopCache();
    ASSERT_NE(Parts::GetShopCacheBegin(), nullptr);
    ASSERT_NE(Maps::GetShopCacheEnd(), nullptr);
    // a new master download replaces the tables the entries point into
    Load(eMasterTable::kParts, R"([{"id": "pt0001", "element": 2, "bookNo": 1}])");
    // There is no refresh between this load and the checks: replacing the tables must itself drop
    // the entries, or their mpParam would point at rows that are gone.
    Load(eMasterTable::kMap, R"([{"id": "mp0030", "salesKind": 3}])");
    EXPECT_EQ(Parts::GetShopCacheBegin(), nullptr);
    EXPECT_EQ(Parts::GetShopCacheEnd(), nullptr);
    EXPECT_EQ(Maps::GetShopCacheEnd(), nullptr);
    EXPECT_TRUE(Parts::mSortList.empty());

    // A refresh after the drop fills the cache again, now from the one row of the new table.
    Maps::RefreshShopCache();
    ASSERT_NE(Maps::GetShopCacheEnd(), nullptr);
    EXPECT_STREQ(Maps::GetShopCacheEnd()->mpParam->Id(), "mp0030");
}

}  // namespace
