// The player-data container's starting state and the operations its records carry: day rules, ship
// totals, early-finish prices, inventory checks, decks, material slots, bit sets and medal trades.
#include "data/CUserData.h"

#include <gtest/gtest.h>

#include "support/MasterTestFixture.h"
#include "support/TestSupport.h"

namespace {

using master_test::LocalTime;

// Each test gets a fresh container, which also becomes the global instance while it lives; tests
// that depend on master rows load them first.
class UserDataTest : public master_test::MasterDataTest {
protected:
    CUserData mUser;
};

TEST_F(UserDataTest, StartsAsNoPlayer) {
    // Constructing the container registers it as the singleton, and the status singleton has the
    // same address, so code reaching either one sees this object.
    EXPECT_EQ(TSingleton<CUserData>::mpInstance, &mUser);
    EXPECT_EQ(static_cast<void*>(tUserStatus::Instance()), static_cast<void*>(&mUser));
    const tUserStatus& s = mUser.mStatus;
    EXPECT_EQ(s.mId, "no entry");
    EXPECT_EQ(s.mName, "no entry");
    EXPECT_EQ(s.mInputName, "no entry");
    EXPECT_EQ(s.mLevel, 1);
    EXPECT_EQ(s.mShipBaseId, "bd0000");
    // The largest signed 32-bit time lies after any date asked about here, so a player who has not
    // logged in is not told to log in again.
    EXPECT_EQ(s.mLastLoginTime, 2147483647u);
    EXPECT_EQ(s.mServerResourceVersion, 1);
    EXPECT_FALSE(s.IsNeedReLogin(LocalTime(2030, 1, 1)));
    EXPECT_EQ(mUser.mGacha.mGachaCount, 1);
    EXPECT_EQ(mUser.mSNS.mMessage, "no message.");
    EXPECT_EQ(mUser.mComposite.mBaseSerial, -1);
    EXPECT_EQ(mUser.mComposite.getFoodSlot(), "");
    EXPECT_TRUE(mUser.mCard.mCardList.empty() && mUser.mShip.mShipList.empty() &&
                mUser.mItem.mItemList.empty());
    EXPECT_FALSE(mUser.mLoginBonus.IsExistBonus());
    EXPECT_EQ(mUser.GetGem(), 0);
    EXPECT_FALSE(mUser.mResponse.IsError());
}

// Days are compared after moving both times back by the login hour. With 5, a login at 04:59 on
// the 10th belongs to the 9th, so 05:00 asks for a new one, while a login at 05:00 lasts until
// 04:59 on the 11th.
TEST_F(UserDataTest, ReLoginDayStartsAtTheLoginHour) {
    Load(eMasterTable::kConst, R"([{"name":"loginHour","value":5}])");
    tUserStatus& s = mUser.mStatus;
    s.mLastLoginTime = static_cast<uint32_t>(LocalTime(2026, 3, 10, 4, 59));
    EXPECT_TRUE(s.IsNeedReLogin(LocalTime(2026, 3, 10, 5, 0)));
    s.mLastLoginTime = static_cast<uint32_t>(LocalTime(2026, 3, 10, 5, 0));
    EXPECT_FALSE(s.IsNeedReLogin(LocalTime(2026, 3, 10, 23, 59)));
    EXPECT_FALSE(s.IsNeedReLogin(LocalTime(2026, 3, 11, 4, 59)));
    EXPECT_TRUE(s.IsNeedReLogin(LocalTime(2026, 3, 11, 5, 0)));
    // Earlier than the shift itself: compared against the shifted time 0.
    s.mLastLoginTime = 100;
    EXPECT_TRUE(s.IsNeedReLogin(LocalTime(2026, 3, 10)));
}

TEST_F(UserDataTest, DuelFiguresByWholeLocalDate) {
    tUserStatus& s = mUser.mStatus;
    s.mKp = 150;
    s.mKpReach = 300;
    s.mKpReachNext = 310;
    s.mPvpBattle = 8;
    s.mPvpWin = 5;
    // kpDay is the date the stored figures belong to, and now is the moment they are asked for.
    struct Case {
        time_t kpDay;
        time_t now;
        int32_t kp, reach;
        uint32_t battles, wins;
    };
    // On the stored date the figures come back as they are. On the day before it, the reach is
    // mKpReachNext (310) and the rest is 0, also across a month end as in the last row. On the
    // other dates here everything is 0, including the day after the stored one (31 January asked
    // on 1 February).
    const Case cases[] = {
        {LocalTime(2026, 3, 10, 1), LocalTime(2026, 3, 10, 23), 150, 300, 8, 5},
        {LocalTime(2026, 3, 2, 1), LocalTime(2026, 3, 1, 23), 0, 310, 0, 0},
        {LocalTime(2026, 1, 31, 12), LocalTime(2026, 2, 1, 12), 0, 0, 0, 0},
        // The same day of another month is not today.
        {LocalTime(2026, 2, 10, 12), LocalTime(2026, 3, 10, 12), 0, 0, 0, 0},
        // Nor is the day after in another month.
        {LocalTime(2026, 4, 11, 12), LocalTime(2026, 3, 10, 12), 0, 0, 0, 0},
        {LocalTime(2026, 4, 1, 12), LocalTime(2026, 3, 31, 12), 0, 310, 0, 0},
    };
    for (const Case& c : cases) {
        s.mKpTime = static_cast<uint32_t>(c.kpDay);
        // Starting values that no case expects, so an output left unwritten shows up.
        int32_t kp = -1, reach = -1;
        uint32_t battles = 99, wins = 99;
        s.PvPDayParam(c.now, &kp, &reach, &battles, &wins);
        EXPECT_EQ(kp, c.kp) << c.kpDay;
        EXPECT_EQ(reach, c.reach) << c.kpDay;
        EXPECT_EQ(battles, c.battles) << c.kpDay;
        EXPECT_EQ(wins, c.wins) << c.kpDay;
        EXPECT_EQ(s.Kp(c.now), c.kp);
    }
    // A caller may pass null for the figures it does not want; here it wants none.
    s.PvPDayParam(0, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(UserDataTest, RivalListAndSharingTimes) {
    Load(eMasterTable::kConst, R"([{"name":"duelListRefresh","value":3600}])");
    tUserStatus& s = mUser.mStatus;
    s.mRivalListTime = 1000000;
    // The time left is the list time plus the refresh period minus now: 3600 - 600 = 3000. It runs
    // out exactly at 3600, and past that the answer stays at 0, so 4000 seconds later gives 0 and
    // not -400.
    EXPECT_EQ(s.CalcLimitTimeOfRivalUpdate(1000000 + 600), 3000);
    EXPECT_FALSE(s.IsRivalListTimeOut(1000000 + 3599));
    EXPECT_TRUE(s.IsRivalListTimeOut(1000000 + 3600));
    EXPECT_EQ(s.CalcLimitTimeOfRivalUpdate(1000000 + 4000), 0);
    mUser.mSNS.mTwitterTime = 500000;
    // A share counts again after a full 86400 seconds, not at the next midnight; one second less
    // is refused.
    EXPECT_FALSE(mUser.mSNS.IsRecoveryByTwitter(500000 + 86399));
    EXPECT_TRUE(mUser.mSNS.IsRecoveryByTwitter(500000 + 86400));
    // The Facebook time was not set, so this pins its starting value as at most 0.
    EXPECT_TRUE(mUser.mSNS.IsRecoveryByFacebook(86400));
}

// The base id and the duel time may change without counting as a difference, whereas the notice
// text counts.
TEST_F(UserDataTest, StatusDifferenceIgnoresUnshownFields) {
    tUserStatus copy = mUser.mStatus;
    copy.mShipBaseId = "bd0009";
    copy.mKpTime = 5;
    EXPECT_FALSE(copy.IsDifference(mUser.mStatus));
    copy.mNoticeText = "new";
    EXPECT_TRUE(copy.IsDifference(mUser.mStatus));
}

// The six numbers are part counts by element. The element with the single highest count wins, and
// a tie for the highest gives 0. When the winner's count reaches the base's elementThreshold, 5 is
// added to the element: 6 parts of element 2 give 7 on bd0006 (threshold 6) but stay 2 on bd0007
// (threshold 7). An unknown base adds nothing.
TEST_F(UserDataTest, ShipElement) {
    Load(eMasterTable::kShipbase,
         R"([{"id":"bd0006","elementThreshold":6},{"id":"bd0007","elementThreshold":7}])", true);
    using C = std::array<int32_t, 6>;
    EXPECT_EQ(tUserShipOne::CalcElement(C{0, 3, 3, 0, 0, 0}, nullptr), 0);
    EXPECT_EQ(tUserShipOne::CalcElement(C{0, 3, 3, 5, 0, 0}, nullptr), 3);
    EXPECT_EQ(tUserShipOne::CalcElement(C{4, 2, 0, 0, 0, 0}, nullptr), 0);
    EXPECT_EQ(tUserShipOne::CalcElement(C{4, 0, 0, 0, 4, 0}, nullptr), 0) << "shared with element 0";
    EXPECT_EQ(tUserShipOne::CalcElement(C{0, 0, 6, 0, 0, 0}, "bd0006"), 2 + 5);
    EXPECT_EQ(tUserShipOne::CalcElement(C{0, 0, 6, 0, 0, 0}, "bd0007"), 2);
    EXPECT_EQ(tUserShipOne::CalcElement(C{0, 0, 6, 0, 0, 0}, "bd9999"), 2);
}

TEST_F(UserDataTest, ShipTotalsSkipUnknownParts) {
    testing_support::LogCapture log;
    Load(
        eMasterTable::kParts,
        R"([{"id":"pt0001","element":1,"hp":100,"hardness":5},{"id":"pt0002","element":9,"hp":20,"hardness":2}])",
        true);
    tUserShipOne deck;
    deck.mDeckNo = 4;
    // pt0002 is fitted twice and counts twice: 100 + 20 + 20 = 140 hp and 5 + 2 + 2 = 9 hardness.
    // pt0404 has no row, so it is logged and adds nothing. Element 5 then leads by 2 parts to 1.
    deck.mPartsList = {{"pt0001"}, {"pt0404"}, {"pt0002"}, {"pt0002"}};
    int32_t hp = 0, hard = 0, element = -1;
    deck.Culc(&hp, &hard, &element);
    EXPECT_EQ(hp, 140);
    EXPECT_EQ(hard, 9);
    EXPECT_EQ(element, 5) << "element 9 counts as 5";
    EXPECT_TRUE(log.Contains("pt0404"));
    // Set replaces a deck of the same number and appends a new one.
    mUser.mShip.Set(4, deck);
    deck.mPartsList.resize(1);
    // Cut down to pt0001 alone, so a replaced deck can be told from the old one by its size and by
    // its 100 hp below.
    mUser.mShip.Set(4, deck);
    ASSERT_EQ(mUser.mShip.mShipList.size(), 1u);
    EXPECT_EQ(mUser.mShip.Find(4)->mPartsList.size(), 1u);
    mUser.mShip.Set(5, deck);
    EXPECT_EQ(mUser.mShip.mShipList.size(), 2u);
    mUser.mShip.Culc(4, &hp, nullptr, nullptr);
    EXPECT_EQ(hp, 100);
    // A deck number that is not there must overwrite the old totals with 0, not leave the 100 from
    // the previous call in place.
    mUser.mShip.Culc(8, &hp, &hard, &element);
    EXPECT_EQ(hp, 0);
    EXPECT_TRUE(log.Contains("no ship deck 8"));
}

TEST_F(UserDataTest, EarlyFinishPriceAndOrderCounts) {
    const time_t now = 1000000;
    // The price follows whole quarters of an hour left, with a minimum of 1 while any time
    // remains: 1799 / 900 = 1, 1800 / 900 = 2, 2700 / 900 = 3. An order that is due or overdue
    // costs 0.
    const std::pair<int64_t, int32_t> cases[] = {{-5, 0},   {0, 0},    {1, 1},    {1799, 1},
                                                 {1800, 2}, {2699, 2}, {2700, 3}, {3600, 4}};
    tUserOrder& orders = mUser.mOrder;
    for (const auto& [remaining, gems] : cases) {
        tUserOrderOne order;
        order.mFinishTime = static_cast<uint32_t>(now + remaining);
        EXPECT_EQ(order.GetUseGemByShortOfTime(now), gems) << remaining;
        orders.mOrderList.push_back(order);
    }
    // The same eight orders split by finish time: the one due exactly now counts as finished along
    // with the overdue one, leaving six in progress.
    EXPECT_EQ(orders.GetBuildItemNum(now), 6);
    EXPECT_EQ(orders.GetFinishItemNum(now), 2);
    orders.mOrderList[3].mPartsId = "pt0003";
    // The lookup returns the element inside the list, not a copy, so changes made through the
    // pointer reach the player's data.
    EXPECT_EQ(orders.GetOne("pt0003"), &orders.mOrderList[3]);
    EXPECT_EQ(orders.GetOne("pt0004"), nullptr);
}

TEST_F(UserDataTest, InventoryChecksNeverPassOnNegativeCounts) {
    tUserItem& items = mUser.mItem;
    items.mItemList = {{"it0002", 10}, {"it0005", -3}, {"it0005", 7}};
    EXPECT_EQ(items.GetGemNum(), 10);
    items.mItemList.push_back({"it0003", 5});
    // Gems are held under two item ids and the total adds both: 10 + 5.
    EXPECT_EQ(mUser.GetGem(), 15);
    EXPECT_EQ(items.ItemNum("it0005"), -3) << "the first of two entries answers";
    EXPECT_FALSE(items.IsHaveItem("it0005", 1));
    // Needing nothing passes even with a negative count or no entry at all.
    EXPECT_TRUE(items.IsHaveItem("it0005", 0));
    EXPECT_TRUE(items.IsHaveItem("it0099", 0));
    EXPECT_FALSE(items.IsHaveItem("it0099", 1));
    EXPECT_TRUE(items.IsHaveGem(15));
    EXPECT_FALSE(items.IsHaveGem(16));
    // The sum is -4000000000, which in 32 bits would wrap to 294967296 and pass as plenty of gems.
    // The check must hold for sums beyond the 32-bit range.
    items.mItemList = {{"it0002", -2000000000}, {"it0003", -2000000000}};
    EXPECT_FALSE(items.IsHaveGem(1));
    EXPECT_FALSE(items.IsHaveGem(2000000000));
    items.mUseId = "iu0000";
    // Reset drops the items but keeps mUseId, so clearing the inventory does not lose it.
    items.Reset();
    EXPECT_TRUE(items.mItemList.empty());
    EXPECT_EQ(items.mUseId, "iu0000");
}

TEST_F(UserDataTest, CardDecksAndMaterialSlots) {
    tUserCard& cards = mUser.mCard;
    cards.AddDefaultCard(3, "cd0001");
    // A second card under serial 3 does not displace the first in lookups, which still return
    // cd0001.
    cards.AddDefaultCard(3, "cd0002");
    tUserCardOne* card = cards.FindCardOne(3);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->mCardId, "cd0001");
    EXPECT_EQ(card->mLevel, 1);
    EXPECT_EQ(card->mServerDeck, (std::array<int32_t, 5>{3, -1, -1, -1, -1}));
    EXPECT_EQ(card->GetDeckNo(0), 3);
    // Slot numbers outside the range are clamped: -5 reads the first slot, while writing 12 and
    // reading 9 both land in the last one.
    EXPECT_EQ(card->GetDeckNo(-5), 3);
    card->SetDeckNo(12, 7);
    EXPECT_EQ(card->GetDeckNo(9), 7);
    EXPECT_TRUE(card->IsInDeckCard());
    tUserCardOne none;
    EXPECT_FALSE(none.IsInDeckCard());
    // Copy carries the deck slots over to the target, and a null target is accepted.
    card->Copy(&none);
    EXPECT_EQ(none.GetDeckNo(9), 7);
    card->Copy(nullptr);
    EXPECT_EQ(cards.FindCardOne(99), nullptr);

    tCompositeData& composite = mUser.mComposite;
    composite.mFoodSerial[0] = 12;
    composite.mFoodSerial[2] = 40;
    // Slot 1 is empty and is left out entirely, giving "12,40" with no doubled comma.
    EXPECT_EQ(composite.getFoodSlot(), "12,40");
}

TEST_F(UserDataTest, BitSetsClampToTheLastWord) {
    mUser.mLibrary.mFlag[31] = 1u << 3;
    mUser.mPartsLibrary.mFlag[0] = 1u;
    // The index divided by 32 picks the word and the remainder picks the bit: 995 is word 31, bit
    // 3. Past the last word the word is clamped but the bit is kept, so 1027 and UINT32_MAX - 28
    // also read bit 3 of word 31, while 1024 reads its bit 0, which is off.
    EXPECT_TRUE(mUser.mLibrary.IsOn(31 * 32 + 3));
    EXPECT_TRUE(mUser.mLibrary.IsOn(1024 + 3));
    EXPECT_TRUE(mUser.mLibrary.IsOn(UINT32_MAX - 28));
    EXPECT_FALSE(mUser.mLibrary.IsOn(1024));
    EXPECT_TRUE(mUser.mPartsLibrary.IsOn(0));
    EXPECT_FALSE(mUser.mPartsLibrary.IsOn(1));
}

TEST_F(UserDataTest, MedalTradesMatchWholeTexts) {
    tUserMedelList& medals = mUser.mMedel;
    EXPECT_EQ(medals.getExchange("", "", ""), 0);
    // The longer type comes first, so a comparison by prefix would stop there and answer 4 for
    // "chara". No match, or a null text, gives 0.
    medals.mMedelList = {{"me0001", "charaEx", "cd0005", 4}, {"me0001", "chara", "cd0005", 2}};
    EXPECT_EQ(medals.getExchange("me0001", "chara", "cd0005"), 2) << "a shorter type is not the longer one";
    EXPECT_EQ(medals.getExchange("me0001", "charaEx", "cd0005"), 4);
    EXPECT_EQ(medals.getExchange("me000", "chara", "cd0005"), 0);
    EXPECT_EQ(medals.getExchange(nullptr, "chara", "cd0005"), 0);
}

TEST_F(UserDataTest, BonusListsReset) {
    mUser.mLoginBonus.mFriendRewardList.push_back({"friend", "it0001", 5});
    EXPECT_TRUE(mUser.mLoginBonus.IsExistBonus()) << "friend shares alone count";
    mUser.mLoginBonus.ResetBonus();
    EXPECT_FALSE(mUser.mLoginBonus.IsExistBonus());
    // Filling the second list and both day counters shows that the reset goes beyond the first
    // entry.
    mUser.mLoginBonusList.mBonusList[1].emplace_back();
    mUser.mLoginBonusList.mDays = {3, 4};
    mUser.mLoginBonusList.ResetBonusList();
    EXPECT_TRUE(mUser.mLoginBonusList.mBonusList[1].empty());
    EXPECT_EQ(mUser.mLoginBonusList.mDays, (std::array<int32_t, 2>{0, 0}));
}

}  // namespace
