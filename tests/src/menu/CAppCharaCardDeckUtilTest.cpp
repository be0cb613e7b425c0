// The deck tools over a card box and a small card table: a deck converted for a one-element quest keeps
// the cards of that element, replaces the others by the element's substitute at level 1, and stops at
// the first empty slot or unknown card; the rank list's helper rule and difficulty labels; the global
// menu's tab keys.
#include "menu/card/CAppCharaCardDeckUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CResourceData.h"
#include "data/CUserData.h"
#include "masterdata/MasterTableBuilder.h"
#include "menu/quest/CMenuRankList.h"
#include "support/TestSupport.h"
#include "ui/common/CUIGlobalMenu.h"

namespace {

using Deck = CAppCharaCardDeckUtil;

class DeckToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        std::vector<uint8_t> image = masterdata::BuildTable(GetMasterTableLayout(eMasterTable::kCard1), R"({
            "sorted": true, "rows": [
                {"id": "cd0001", "element": 1, "attack": 100},
                {"id": "cd0005", "element": 2, "attack": 100},
                {"id": "cd0009", "element": 3, "attack": 100}]})",
                                                            &error);
        ASSERT_FALSE(image.empty()) << error;
        eng::FileBytes bytes(new uint8_t[image.size()]);
        std::copy(image.begin(), image.end(), bytes.get());
        ASSERT_TRUE(mData.LoadTable(eMasterTable::kCard1, std::move(bytes), image.size()));
    }
    // An owned card at a position of deck 0.
    void Own(int serial, const char* id, int level, int position) {
        tUserCardOne card;
        card.mSerial = serial;
        card.mCardId = id;
        card.mLevel = level;
        card.mSkillLevel = 3;
        card.mPassiveLevel = 2;
        card.SetDeckNo(0, position);
        mUser.mCard.mCardList.push_back(card);
    }

    CResourceData mData;
    CUserData mUser;
};

TEST_F(DeckToolsTest, ADeckForOneElementKeepsItsCardsReplacesTheOthersAndStopsAtAHole) {
    Own(11, "cd0005", 20, 0);
    Own(12, "cd0001", 15, 1);
    Own(13, "cd0009", 9, 3);  // after the hole at position 2: never read
    Deck decks(&mUser.mCard);
    const Deck::tDeckOne* deck = decks.GetDeckData(0);
    ASSERT_NE(deck, nullptr);
    const Deck::tConvertDeck converted =
        Deck::ConvertDeckByElement(*deck, static_cast<nElement>(2), nullptr, nullptr);

    EXPECT_FALSE(converted.mReplaced[0]);
    EXPECT_EQ(converted.mCard[0].mSerial, 11);
    EXPECT_EQ(converted.mCard[0].mCardId, "cd0005");
    EXPECT_EQ(converted.mCard[0].mLevel, 20);

    EXPECT_TRUE(converted.mReplaced[1]);
    EXPECT_EQ(converted.mCard[1].mCardId, "cd0005") << "the element's substitute";
    EXPECT_EQ(converted.mCard[1].mSerial, -1);
    EXPECT_EQ(converted.mCard[1].mLevel, 1);
    EXPECT_EQ(converted.mCard[1].mSkillLevel, 1);
    EXPECT_EQ(converted.mCard[1].mPassiveLevel, 1);

    for (int slot = 2; slot < Deck::kPositionNum; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(converted.mReplaced[slot]);
        EXPECT_EQ(converted.mCard[slot].mCardId, tUserCardOne::kNoEntry);
        EXPECT_EQ(converted.mCard[slot].mSerial, 0);
        EXPECT_EQ(converted.mCard[slot].mLevel, 0);
        EXPECT_EQ(converted.mCard[slot].GetDeckNo(0), 0);
    }
}

TEST_F(DeckToolsTest, TheElementIsHeldWithinItsRangeAndAGivenSubstituteWins) {
    Own(11, "cd0001", 20, 0);
    Own(12, "cd0009", 15, 1);
    Own(13, "cd9999", 9, 2);  // no master record: the conversion stops there
    Own(14, "cd0001", 9, 3);
    Deck decks(&mUser.mCard);
    const Deck::tDeckOne& deck = *decks.GetDeckData(0);
    struct Case {
        int element;
        const char* substitute;
        std::vector<bool> replaced;
        const char* slot1;
    };
    for (const Case& c :
         {Case{0, nullptr, {false, true}, "cd0001"}, Case{-4, nullptr, {false, true}, "cd0001"},
          Case{9, nullptr, {true, true}, "cd0017"}, Case{3, nullptr, {true, false}, "cd0009"},
          Case{5, "cd0042", {true, true}, "cd0042"}}) {
        SCOPED_TRACE(c.element);
        const Deck::tConvertDeck converted =
            Deck::ConvertDeckByElement(deck, static_cast<nElement>(c.element), c.substitute, "ignored");
        EXPECT_EQ(converted.mReplaced[0], c.replaced[0]);
        EXPECT_EQ(converted.mReplaced[1], c.replaced[1]);
        EXPECT_EQ(converted.mCard[1].mCardId, c.slot1);
        for (int slot = 2; slot < Deck::kPositionNum; ++slot) {
            EXPECT_FALSE(converted.mReplaced[slot]);
            EXPECT_EQ(converted.mCard[slot].mCardId, tUserCardOne::kNoEntry);
        }
    }
}

TEST_F(DeckToolsTest, TheRankListGoesToTheHelperRequestOnlyWhenNoHelperIsKnown) {
    tFriendListData& friends = mUser.mFriend;
    EXPECT_STREQ(CMenuRankList::GetHelperSceneKey(), "menuhelper_t");
    friends.mFriendList.emplace_back();  // friends alone do not count
    EXPECT_STREQ(CMenuRankList::GetHelperSceneKey(), "menuhelper_t");
    friends.mRookieList.emplace_back();
    EXPECT_STREQ(CMenuRankList::GetHelperSceneKey(), "menuhelper");
    friends.mRookieList.clear();
    friends.mHelperList.emplace_back();
    EXPECT_STREQ(CMenuRankList::GetHelperSceneKey(), "menuhelper");
}

TEST(MenuTablesTest, DifficultyLabelsAndGlobalMenuTabs) {
    const std::vector<std::string> labels = {"ノーマル",   "ハード", "超ハード",
                                             "超絶ハード", "ヘル",   "超ヘル"};
    for (int i = 0; i < static_cast<int>(labels.size()); ++i)
        EXPECT_EQ(CMenuRankList::GetLevelText(i), labels[i]);
    testing_support::LogCapture log;
    EXPECT_STREQ(CMenuRankList::GetLevelText(-1), "");
    EXPECT_STREQ(CMenuRankList::GetLevelText(6), "");
    EXPECT_TRUE(log.HasErrors());

    const std::vector<std::string> tabs(std::begin(CUIGlobalMenu::kSceneNames),
                                        std::end(CUIGlobalMenu::kSceneNames));
    EXPECT_EQ(tabs, (std::vector<std::string>{"menuhome", "menumap", "menudueltop", "menuchara", "menuship",
                                              "menugacha", "menushop"}));
}

}  // namespace
