// Enemy records as the battle reads them: the cards of the five slots and the dealing of the scratch
// cells' contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "data/tCardParam.h"
#include "data/tEnemyParam.h"
#include "support/MasterTestFixture.h"

namespace {

using E = eMasterTable;
using S = tEnemyParam::nScratch;

// Loads the master rows the record tests read: one rarity, two cards and four enemies. "en1"
// serves the card tests, while "deal", "rare" and "many" differ in the bomb, box and rare bomb
// numbers that ScratchPoint turns into cell contents.
class EnemyRecordsTest : public master_test::MasterDataTest {
protected:
    void SetUp() override {
        Load(E::kRare, R"([{"name":"N","maxLevel":40}])");
        // Just these two cards exist, so the id "cd9999" in slot 4 of "en1" finds no card record.
        Load(E::kCard1, R"([{"id":"cd0001","element":2},{"id":"cd0003","element":5}])", true);
        Load(E::kEnemy1, R"([
            {"id":"en1","cardId":["cd0001",null,null,"cd0003","cd9999"],"cardLevel":[95,1,1,7,3],
             "cardValueA":[7,0,0,1],"cardValueB":[9,0,0,2]},
            {"id":"deal","bomb0Count":2,"bomb1Count":1,"treasureBoxCount":1},
            {"id":"rare","bomb0Count":2,"bomb1Count":1,"treasureBoxCount":1,"rareBombChance":100.0},
            {"id":"many","bomb0Count":3,"bomb1Count":3,"treasureBoxCount":3}])",
             true);
    }

    // The dealt order is random, so the tests compare the contents sorted. That checks how many of
    // each content were dealt and ignores their cells.
    static std::vector<int> Sorted(const std::vector<S>& list) {
        std::vector<int> values(list.begin(), list.end());
        std::sort(values.begin(), values.end());
        return values;
    }
};

TEST_F(EnemyRecordsTest, CardsOfTheSlots) {
    tEnemyParamEx enemy;
    enemy.Initialize(tEnemyParam::Find("en1"), 10, 10);
    const tEnemyParamEx::tCards cards = enemy.CardS();
    // The list is packed: empty slots leave no gap, so cards[1] below is slot 3.
    ASSERT_EQ(cards.Num(), 2u);  // slots 0 and 3; slot 4 names no card
    EXPECT_STREQ(cards[0].mParam->Id(), "cd0001");
    EXPECT_STREQ(cards[1].mParam->Id(), "cd0003");
    EXPECT_EQ(cards[0].mLevel, 99u);  // 95 + 10, capped at 99 although the rarity stops at 40
    EXPECT_EQ(cards[1].mLevel, 17u);
    // The slot's two bytes land swapped.
    EXPECT_EQ(cards[0].mBattleA, 9);
    EXPECT_EQ(cards[0].mBattleB, 7);
    EXPECT_EQ(cards[0].mElement, 2);
    // Entries past the count stay at their defaults: no card record and element -1.
    EXPECT_EQ(cards[2].mParam, nullptr);
    EXPECT_EQ(cards[2].mElement, -1);

    tCardParamEx card;
    // A null result still fills the output. Slot 4 names an unknown card, yet its level 3 is
    // written. Slot 5 lies past the list and sets level 1, which replaces the 3 left in the reused
    // object.
    EXPECT_EQ(tEnemyParam::Find("en1")->_CardParamEx(4, &card), nullptr);
    EXPECT_EQ(card.mLevel, 3u);
    EXPECT_EQ(card.mElement, -1);
    EXPECT_EQ(tEnemyParam::Find("en1")->_CardParamEx(5, &card), nullptr);
    EXPECT_EQ(card.mLevel, 1u);
    EXPECT_EQ(card.mBattleA, 0);
    EXPECT_EQ(tEnemyParamEx().CardS().Num(), 0u);
    EXPECT_STREQ(tEnemyParam::Find("en1")->LeaderCardId(), "cd0001");  // no leader: slot 0's card
}

TEST_F(EnemyRecordsTest, DealsBombsBoxesAndMoney) {
    std::vector<S> list;
    srand48(1);
    tEnemyParam::Find("deal")->ScratchPoint(&list, 0x3, 6);
    // Two of content 0, one of content 1 and one box (3) take four of the six cells. Money (4)
    // fills the two left over.
    EXPECT_EQ(Sorted(list), (std::vector<int>{0, 0, 1, 3, 4, 4}));
    // The same seed deals the same order.
    std::vector<S> again;
    srand48(1);
    tEnemyParam::Find("deal")->ScratchPoint(&again, 0x3, 6);
    EXPECT_EQ(again, list);
}

TEST_F(EnemyRecordsTest, RareBombOnlyInAnLCell) {
    for (long seed = 1; seed <= 20; ++seed) {
        std::vector<S> list;
        srand48(seed);
        // The mask 0x7 marks cells 0 to 2, hence the position check below 3. The chance of 100
        // makes the rare bomb (2) certain for each seed, and it takes the place of one money.
        tEnemyParam::Find("rare")->ScratchPoint(&list, 0x7, 6);
        ASSERT_EQ(list.size(), 6u);
        const auto rare = std::find(list.begin(), list.end(), tEnemyParam::kScratchRareBom);
        ASSERT_NE(rare, list.end()) << seed;
        EXPECT_LT(rare - list.begin(), 3) << seed;
        EXPECT_EQ(std::count(list.begin(), list.end(), tEnemyParam::kScratchRareBom), 1) << seed;
        EXPECT_EQ(Sorted(list), (std::vector<int>{0, 0, 1, 2, 3, 4})) << seed;  // one money fewer
    }
    std::vector<S> list;
    // With no cell marked the rare bomb is not dealt, even at chance 100, and the second money is
    // back.
    tEnemyParam::Find("rare")->ScratchPoint(&list, 0, 6);
    EXPECT_EQ(Sorted(list), (std::vector<int>{0, 0, 1, 3, 4, 4}));
}

TEST_F(EnemyRecordsTest, MoreContentsThanCellsDropTheRestAfterTheShuffle) {
    std::set<int> seen;
    for (long seed = 1; seed <= 30; ++seed) {
        std::vector<S> list;
        srand48(seed);
        // Nine contents compete for four cells, so no money is added. Cutting the pool to four
        // before the shuffle would leave bombs alone, and content 3 would not turn up in any seed.
        tEnemyParam::Find("many")->ScratchPoint(&list, 0, 4);
        ASSERT_EQ(list.size(), 4u);
        for (S s : list) {
            EXPECT_NE(s, tEnemyParam::kScratchMoney);
            seen.insert(s);
        }
    }
    // The whole pool is shuffled: boxes from its end reach the cells too.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 3}));

    // The list starts with an old entry to show that ScratchPoint empties it first, even when
    // there are no cells to deal to.
    std::vector<S> none = {tEnemyParam::kScratchStar};
    tEnemyParam::Find("many")->ScratchPoint(&none, 0, 0);
    EXPECT_TRUE(none.empty());
}

TEST(EnemyScratchTextures, PicturesAndIconsByContentAndBox) {
    struct Case {
        int content;
        bool background;
        int box;
        const char* name;
    };
    // Content 4 has its picture whatever the box, while contents 3 and 6 need a box number that
    // suits them. A null name marks a combination without a picture.
    const Case cases[] = {
        {0, true, 0, "scratch/sv_ic_00.png"},
        {2, false, 0, "scratch/sv_it_02.png"},
        {4, true, 0, "scratch/sv_ic_05.png"},
        {4, false, 3, "scratch/sv_it_05.png"},
        {3, true, 2, "scratch/sv_ic_04.png"},
        {3, false, 2, "scratch/sv_it_06.png"},
        {6, false, 3, "scratch/sv_it_07.png"},
        {6, false, 4, "scratch/sv_it_04.png"},
        {3, false, 5, "scratch/sv_it_08.png"},
        {3, true, 0, nullptr},
        {6, false, 1, nullptr},
        {3, false, 6, nullptr},
        {5, true, 0, nullptr},
        {-1, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        const char* name = tEnemyParam::pScratchTextureName(c.content, c.background, c.box);
        if (c.name) {
            EXPECT_STREQ(name, c.name) << c.content << "/" << c.box;
        } else {
            EXPECT_EQ(name, nullptr) << c.content << "/" << c.box;
        }
    }
}

}  // namespace
