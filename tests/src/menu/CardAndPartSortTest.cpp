// The card and part orders: each list type's keys compared in turn, ties kept in incoming order, a
// card without a master record first, unknown list types falling back to the number alone.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "data/tCardParam.h"
#include "data/tPartsParam.h"
#include "data/tUserCard.h"
#include "menu/card/CAppCharaCardSort.h"
#include "menu/ship/CAppShipPartsSort.h"
#include "support/MasterTestFixture.h"

namespace {

using CardSort = CAppCharaCardSort;
using PartSort = CAppShipPartsSort;

// Cards cd0001 and cd0004 differ only in bookNo, so their order shows where the library number
// decides. cd0002 has the highest attack and the first bullet kind, and cd0003 alone has element 2
// and the first passive.
class CardSortTest : public master_test::MasterDataTest {
protected:
    void SetUp() override {
        Load(eMasterTable::kCard1, R"([
            {"id": "cd0001", "element": 1, "rare": 2, "attack": 100, "bookNo": 1, "bulletId": "tm0003",
             "passiveId": "pv0002"},
            {"id": "cd0002", "element": 1, "rare": 4, "attack": 300, "bookNo": 2, "bulletId": "tm0001",
             "passiveId": "pv0002"},
            {"id": "cd0003", "element": 2, "rare": 4, "attack": 100, "bookNo": 3, "bulletId": "tm0002",
             "passiveId": "pv0001"},
            {"id": "cd0004", "element": 1, "rare": 2, "attack": 100, "bookNo": 4, "bulletId": "tm0003",
             "passiveId": "pv0002"}])",
             true);
        // Sort nodes are given the addresses of elements in mCards. Up to 16 cards can be added
        // without moving those already there; beyond that, growth would leave earlier addresses
        // dangling.
        mCards.reserve(16);
    }
    // An owned card; the serial names it in the results.
    void Own(int serial, const char* id, int level, uint32_t getTime, bool locked = false, int passive = 1) {
        tUserCardOne card;
        card.mSerial = serial;
        card.mCardId = id;
        card.mLevel = level;
        card.mPassiveLevel = passive;
        card.mGetTime = getTime;
        card.mIsLock = locked;
        mCards.push_back(card);
    }
    // Builds new nodes in box order on every call, so ties fall back to the order of the Own calls
    // and not to the result of a previous sort.
    std::vector<int> Sorted(unsigned int type) {
        std::deque<CardSort::tSortNode> nodes;
        for (const tUserCardOne& card : mCards) {
            nodes.emplace_back();
            nodes.back().Initialize(&card, tCardParam::Find(card.mCardId.c_str()));
        }
        CardSort::Sort(&nodes, type);
        std::vector<int> serials;
        for (const CardSort::tSortNode& node : nodes) serials.push_back(node.mCard->mSerial);
        return serials;
    }

    std::vector<tUserCardOne> mCards;
};

// Serials 1, 4 and 6 are the same card: 1 and 6 differ only in get time, and 4 has a higher level.
// For type 0, serial 2 leads element 1 by rarity, 4 follows with level 20, 6 precedes 1 as the
// newer, 5 comes after them by library number, and 3 is last with element 2.
TEST_F(CardSortTest, EachListTypeOrdersByItsKeysInTurn) {
    Own(1, "cd0001", 10, 100);
    Own(2, "cd0002", 5, 200, true, 3);
    Own(3, "cd0003", 30, 300);
    Own(4, "cd0001", 20, 150, true);
    Own(5, "cd0004", 10, 400, false, 2);
    Own(6, "cd0001", 10, 500);
    struct Case {
        unsigned int type;
        std::vector<int> order;
    };
    // Type 6 matches type 0 here because the locked serials 2 and 4 already lead; the next test
    // separates the two. Type 10 keeps 1, 4, 6 as they came although 4 has level 20, so level is
    // no key there, while type 0 puts 4 first.
    for (const Case& c : {
             // element, rarer, higher level, library number, newer
             Case{0, {2, 4, 6, 1, 5, 3}},
             // attack (no curve: the base), library number, newer
             Case{1, {2, 6, 4, 1, 3, 5}},
             Case{2, {3, 4, 6, 1, 5, 2}},
             Case{3, {2, 3, 6, 4, 1, 5}},
             Case{4, {6, 4, 1, 2, 3, 5}},
             // newest first
             Case{5, {6, 5, 3, 2, 4, 1}},
             // locked first, then list 0's keys
             Case{6, {2, 4, 6, 1, 5, 3}},
             // bullet kind number, library number, newer
             Case{7, {2, 3, 6, 4, 1, 5}},
             // passive number, library number, higher passive level, newer
             Case{9, {3, 6, 4, 1, 2, 5}},
             // collection-book types: no get time, ties keep the incoming order
             Case{10, {2, 1, 4, 6, 5, 3}},
             Case{12, {2, 3, 1, 4, 6, 5}},
             Case{13, {1, 4, 6, 2, 3, 5}},
             Case{14, {1, 4, 6, 2, 3, 5}},
             Case{0xFFFFFFFFu, {1, 4, 6, 2, 3, 5}},
         }) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(Sorted(c.type), c.order);
    }
}

// Serials 1, 2 and 4 are equal in every field but the serial, so only a stable sort keeps them in
// this order. Serial 3 has the later element: its lock brings it to the front under type 6, and
// under type 0 it goes last.
TEST_F(CardSortTest, LockedCardsComeFirstAndEqualCardsKeepTheirBoxOrder) {
    Own(1, "cd0001", 10, 100);
    Own(2, "cd0001", 10, 100);
    Own(3, "cd0003", 1, 50, true);
    Own(4, "cd0001", 10, 100);
    EXPECT_EQ(Sorted(6), (std::vector<int>{3, 1, 2, 4}));
    EXPECT_EQ(Sorted(0), (std::vector<int>{1, 2, 4, 3}));
}

TEST_F(CardSortTest, ACardWithoutAMasterRecordSortsFirstUnderEveryType) {
    Own(1, "cd0001", 10, 100);
    Own(2, "cd0003", 30, 300);
    // The id is absent from the loaded table. Level, get time and lock are set high to show that
    // they play no part in the placing.
    Own(3, "cd9999", 99, 999, true);
    for (unsigned int type = 0; type < 15; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(Sorted(type).front(), 3);
    }
    // Every key reads 0 without a master record, even those the owned card could supply, such as
    // its level of 99. Smaller values sort first, so 0 puts the card at the front.
    CardSort::tSortNode missing;
    missing.Initialize(&mCards[2], nullptr);
    for (unsigned int key = 0; key <= 11; ++key)
        EXPECT_EQ(missing.GetSortValue(static_cast<CardSort::tSortValueType::nValue>(key)), 0u);
}

TEST_F(CardSortTest, ComparisonsDecideOnTheFirstDifferingKey) {
    Own(1, "cd0001", 10, 100);
    Own(2, "cd0001", 10, 100);
    Own(3, "cd0002", 10, 100);
    CardSort::tSortNode a, b, c;
    a.Initialize(&mCards[0], tCardParam::Find("cd0001"));
    b.Initialize(&mCards[1], tCardParam::Find("cd0001"));
    c.Initialize(&mCards[2], tCardParam::Find("cd0002"));
    // The key list is shared by all nodes, and the comparison operators read it, so it must be set
    // before any two nodes are compared. With type 4, a and b tie on library number and get time,
    // while c follows with number 2 against 1.
    CardSort::SetPriorityList(4);
    EXPECT_TRUE(a == b && a <= b && a >= b);
    EXPECT_FALSE(a < b || a > b || a != b);
    EXPECT_TRUE(a < c && a <= c && a != c && c > a && c >= a);
    EXPECT_FALSE(c < a || a == c);
    // Keys where more comes first are stored inverted, so one ascending comparison serves them
    // all: rarity 4 gives 0xFFFFFFFB, which is below the 0xFFFFFFFD of rarity 2.
    EXPECT_EQ(c.GetSortValue(CardSort::tSortValueType::kRare), ~4u);
    // With no keys left nothing can differ, so even different cards compare equal. The shared list
    // stays empty until it is set again.
    CardSort::tSortNode::gPriorityList.clear();
    EXPECT_TRUE(a == c && !(a < c) && !(c < a));
}

// The index into each table is the list type number, so a text and the sort order of that type
// have to be moved together.
TEST(SortButtonTextTest, TextsFollowTheListTypes) {
    EXPECT_STREQ(gCharaMenu_SortButton_Text[0], "表示:属性");
    EXPECT_STREQ(gCharaMenu_SortButton_Text[6], "表示:お気に");
    EXPECT_STREQ(gCharaMenu_SortButton_Text[9], "表示:性格");
    EXPECT_STREQ(gCharaMenu_SortButton_Text[13], "表示:ID");
    EXPECT_STREQ(gEtcMenu_LibShipParts_SortButton_Text[2], "表示:HP");
    EXPECT_STREQ(gEtcMenu_LibShipParts_SortButton_Text[4], "表示:カテゴリ");
}

class PartSortTest : public master_test::MasterDataTest {
protected:
    void SetUp() override {
        Load(eMasterTable::kParts, R"([
            {"id": "pt0001", "category": 2, "element": 2, "hp": 100, "hardness": 5, "bookNo": 1, "shopOrder": 1},
            {"id": "pt0002", "category": 1, "element": 1, "hp": 300, "hardness": 5, "bookNo": 2, "shopOrder": 1},
            {"id": "pt0003", "category": 1, "element": 2, "hp": 100, "hardness": 9, "bookNo": 3, "shopOrder": 7},
            {"id": "pt0004", "category": 0, "element": 1, "hp": 200, "hardness": 1, "bookNo": 4, "shopOrder": 3},
            {"id": "pt0005", "category": 2, "element": 1, "hp": 200, "hardness": 1, "bookNo": 5, "shopOrder": 3}])");
    }
    // Nodes start in id order, which here is also the bookNo order.
    std::vector<std::string> Sorted(unsigned int type) {
        std::deque<PartSort::tSortNode> nodes;
        for (const char* id : {"pt0001", "pt0002", "pt0003", "pt0004", "pt0005"}) {
            nodes.emplace_back();
            nodes.back().Initialize(tPartsParam::Find(id));
        }
        PartSort::Sort(&nodes, type);
        std::vector<std::string> ids;
        // Skips the five characters "pt000", so pt0004 becomes "4"; this relies on ids of that
        // length.
        for (const PartSort::tSortNode& node : nodes) ids.push_back(node.mParam->Id() + 5);
        return ids;
    }
};

TEST_F(PartSortTest, EachListTypeOrdersByItsKeysInTurn) {
    struct Case {
        unsigned int type;
        std::vector<std::string> order;
    };
    // Types 1 and 2 agree on this data, since parts 2, 4 and 5 have element 1 and also the most
    // hp. Type 4 puts 5 before 1 within category 2 despite its larger bookNo, so another key comes
    // before the number, unlike type 0. Type 7 is unknown and falls back to the number.
    for (const Case& c : {
             Case{0, {"4", "2", "3", "1", "5"}},
             Case{1, {"2", "4", "5", "1", "3"}},
             Case{2, {"2", "4", "5", "1", "3"}},
             Case{3, {"3", "1", "2", "4", "5"}},
             Case{4, {"4", "2", "3", "5", "1"}},
             Case{5, {"1", "2", "3", "4", "5"}},
             // element, larger shop order value, picture-book number
             Case{6, {"4", "5", "2", "3", "1"}},
             Case{7, {"1", "2", "3", "4", "5"}},
         }) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(Sorted(c.type), c.order);
    }
    // A node that was never initialized holds no part, and each key must read 0 instead of
    // reaching through a missing record.
    PartSort::tSortNode none;
    for (unsigned int key = 0; key <= 6; ++key)
        EXPECT_EQ(none.GetSortValue(static_cast<PartSort::tSortValueType::nValue>(key)), 0u);
}

}  // namespace
