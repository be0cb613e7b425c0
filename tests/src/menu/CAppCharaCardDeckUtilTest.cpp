// The deck tools over a card box and a small card table: decks rebuilt from the cards' positions, slot
// changes that keep a card in one slot per deck, the deck choices, the sort priority, the material slots
// and the automatic evolve materials; a deck converted for a one-element quest keeps the cards of that
// element, replaces the others by the element's substitute at level 1, and stops at the first empty
// slot or unknown card; the rank list's helper rule and difficulty labels; the global menu's tab keys.
#include "menu/card/CAppCharaCardDeckUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CResourceData.h"
#include "data/CUserData.h"
#include "data/tCardParam.h"
#include "data/tMenuTemp.h"
#include "masterdata/MasterTableBuilder.h"
#include "menu/quest/CMenuRankList.h"
#include "support/TestSupport.h"
#include "ui/common/CUIGlobalMenu.h"

namespace {

using Deck = CAppCharaCardDeckUtil;

// Holds a card table and a user with an empty box. Tests put cards into the box first and build
// the deck tool afterwards, because it works out its slots from the positions stored on the cards.
class DeckToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // The first five rows cover elements 1 to 5, one card each, and are also the substitutes
        // the tests expect for those elements. The last row alone has an evolution and a recipe,
        // which names cd0001 twice.
        std::vector<uint8_t> image = masterdata::BuildTable(GetMasterTableLayout(eMasterTable::kCard1), R"({
            "sorted": true, "rows": [
                {"id": "cd0001", "element": 1, "attack": 100, "rare": 1, "bookNo": 1},
                {"id": "cd0005", "element": 2, "attack": 100, "rare": 2, "bookNo": 5},
                {"id": "cd0009", "element": 3, "attack": 100, "rare": 3, "bookNo": 9},
                {"id": "cd0013", "element": 4, "attack": 100, "rare": 3, "bookNo": 13},
                {"id": "cd0017", "element": 5, "attack": 100, "rare": 4, "bookNo": 17},
                {"id": "cd0020", "element": 1, "attack": 100, "rare": 5, "bookNo": 20, "evolutionId": "cd0021",
                 "materialId": ["cd0001", "cd0005", "cd0001"]}]})",
                                                            &error);
        ASSERT_FALSE(image.empty()) << error;
        // The table takes over its buffer through the move below, so the built image is first
        // copied into one it can own.
        eng::FileBytes bytes(new uint8_t[image.size()]);
        std::copy(image.begin(), image.end(), bytes.get());
        ASSERT_TRUE(mData.LoadTable(eMasterTable::kCard1, std::move(bytes), image.size()));
        // The deck chosen in the menus lives in this singleton; it is cleared before and after, or
        // one test's choice would be the next one's current deck.
        tMenuTemp::Instance()->Clear();
    }
    void TearDown() override { tMenuTemp::Instance()->Clear(); }
    // An owned card in no deck.
    tUserCardOne& Card(int serial, const char* id, bool locked = false) {
        tUserCardOne card;
        card.mSerial = serial;
        card.mCardId = id;
        card.mLevel = 1;
        card.mIsLock = locked;
        mUser.mCard.mCardList.push_back(card);
        return mUser.mCard.mCardList.back();
    }
    // The serials of a deck's slots, 0 for an empty one.
    static std::vector<int> Serials(const Deck& decks, int deck) {
        std::vector<int> serials;
        for (int slot = 0; slot < Deck::kPositionNum; ++slot) {
            // An empty slot answers null. The tests number their cards from 1, so 0 cannot be
            // mistaken for a card.
            const tUserCardOne* card = decks.GetDeckCardData(deck, slot);
            serials.push_back(card ? card->mSerial : 0);
        }
        return serials;
    }
    // An owned card at a position of deck 0.
    void Own(int serial, const char* id, int level, int position) {
        tUserCardOne card;
        card.mSerial = serial;
        card.mCardId = id;
        card.mLevel = level;
        // Skill 3 and passive 2 differ from the 1 that a substitute gets, so a replaced card
        // cannot pass for the original.
        card.mSkillLevel = 3;
        card.mPassiveLevel = 2;
        card.SetDeckNo(0, position);
        mUser.mCard.mCardList.push_back(card);
    }

    CResourceData mData;
    CUserData mUser;
};

// For element 2, slot 0 is kept, slot 1 holds an element 1 card and is replaced, and the empty
// slot 2 ends the conversion, so the card in slot 3 does not appear in the result.
TEST_F(DeckToolsTest, ADeckForOneElementKeepsItsCardsReplacesTheOthersAndStopsAtAHole) {
    Own(11, "cd0005", 20, 0);
    Own(12, "cd0001", 15, 1);
    Own(13, "cd0009", 9, 3);  // after the hole at position 2: never read
    Deck decks(&mUser.mCard);
    const Deck::tDeckOne* deck = decks.GetDeckData(0);
    ASSERT_NE(deck, nullptr);
    const Deck::tConvertDeck converted =
        Deck::ConvertDeckByElement(*deck, static_cast<nElement>(2), nullptr, nullptr);

    // A kept card is carried over with its own serial and level.
    EXPECT_FALSE(converted.mReplaced[0]);
    EXPECT_EQ(converted.mCard[0].mSerial, 11);
    EXPECT_EQ(converted.mCard[0].mCardId, "cd0005");
    EXPECT_EQ(converted.mCard[0].mLevel, 20);

    EXPECT_TRUE(converted.mReplaced[1]);
    EXPECT_EQ(converted.mCard[1].mCardId, "cd0005") << "the element's substitute";
    // The substitute is not a card of the box, which its serial -1 shows; the blank slots further
    // down have serial 0.
    EXPECT_EQ(converted.mCard[1].mSerial, -1);
    EXPECT_EQ(converted.mCard[1].mLevel, 1);
    EXPECT_EQ(converted.mCard[1].mSkillLevel, 1);
    EXPECT_EQ(converted.mCard[1].mPassiveLevel, 1);

    // From the stop onwards the slots are blank and not marked as replaced, so that flag alone
    // does not tell whether a slot is filled.
    for (int slot = 2; slot < Deck::kPositionNum; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(converted.mReplaced[slot]);
        EXPECT_EQ(converted.mCard[slot].mCardId, tUserCardOne::kNoEntry);
        EXPECT_EQ(converted.mCard[slot].mSerial, 0);
        EXPECT_EQ(converted.mCard[slot].mLevel, 0);
        // A blank card reads as position 0 of deck 0, not as kNotInDeck; its missing card id is
        // what marks it as empty.
        EXPECT_EQ(converted.mCard[slot].GetDeckNo(0), 0);
    }
}

// Elements below 1 count as 1 and those above 5 as 5. Slot 0 holds an element 1 card and slot 1 an
// element 3 card, so each case shows by its flags which element was really used.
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
    // With 0 and -4 the element is 1 and only slot 1 is replaced, by cd0001. With 9 it is 5 and
    // both become cd0017. With 3 slot 1 keeps its own cd0009. In the last case the given id wins
    // over cd0017 although the table has no row for it.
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
        // Slot 3 holds a cd0001, which element 1 would have kept; it stays blank because the
        // unknown card in slot 2 ended the conversion.
        for (int slot = 2; slot < Deck::kPositionNum; ++slot) {
            EXPECT_FALSE(converted.mReplaced[slot]);
            EXPECT_EQ(converted.mCard[slot].mCardId, tUserCardOne::kNoEntry);
        }
    }
}

TEST_F(DeckToolsTest, DecksFollowTheCardsPositionsWithALaterCardWinningAndHighPositionsInTheLastSlot) {
    Card(1, "cd0001").SetDeckNo(0, 0);
    Card(2, "cd0005").SetDeckNo(0, 0);  // later in the box: takes slot 0
    tUserCardOne& far = Card(3, "cd0009");
    // Position 6 lies beyond the last slot, 4, so the card is put there and the position is
    // logged. The same card is also in deck 9, since each deck has its own position on the card.
    far.SetDeckNo(2, 6);
    far.SetDeckNo(9, 1);
    Card(4, "cd0013").SetDeckNo(0, 3);
    // The capture has to exist before the deck tool, whose constructor sorts the cards into slots
    // and reports the bad position.
    testing_support::LogCapture log;
    Deck decks(&mUser.mCard);
    EXPECT_TRUE(log.Contains("position 6 in deck 2")) << "the position above 4 is reported";

    EXPECT_EQ(Serials(decks, 0), (std::vector<int>{2, 0, 0, 4, 0}));
    EXPECT_EQ(Serials(decks, 2), (std::vector<int>{0, 0, 0, 0, 3}));
    struct Case {
        int deck, slot, serial;
    };
    // Reads hold both numbers within range: deck 12 becomes 9, deck -3 becomes 0, slot 7 becomes
    // 4, which is empty here, and slot -1 becomes 0.
    for (const Case& c : {Case{12, 1, 3}, Case{-3, 0, 2}, Case{0, 7, 0}, Case{0, -1, 2}, Case{9, 1, 3}}) {
        SCOPED_TRACE(testing::Message() << c.deck << "/" << c.slot);
        const tUserCardOne* card = decks.GetDeckCardData(c.deck, c.slot);
        EXPECT_EQ(card ? card->mSerial : 0, c.serial);
    }
    // The held number leads to the very same deck object, not to a copy.
    EXPECT_EQ(decks.GetDeckData(12), decks.GetDeckData(9));
    EXPECT_EQ(decks.GetDeckData(-3), decks.GetDeckData(0));
    // The lead is slot 0 in each deck, also in those without a card.
    for (int deck = 0; deck < Deck::kDeckNum; ++deck) EXPECT_EQ(decks.GetDeckData(deck)->mLead, 0);
    EXPECT_EQ(decks.GetCardData(3), &far);
    EXPECT_EQ(decks.GetCardData(99), nullptr);
}

// Built on a null box, the tool must answer without touching anything. A placed card and main deck
// 4 are set up beforehand so that a write by one of the setters would show.
TEST_F(DeckToolsTest, AnUninitialisedUtilityAnswersNullMinusOneOrZeroAndChangesNothing) {
    Card(1, "cd0001").SetDeckNo(0, 0);
    mUser.mStatus.mCardDeckNo = 4;
    Deck decks(nullptr);
    EXPECT_FALSE(decks.IsInitialized());
    EXPECT_EQ(decks.GetCardData(1), nullptr);
    EXPECT_EQ(decks.GetDeckData(0), nullptr);
    EXPECT_EQ(decks.GetDeckCardData(0, 0), nullptr);
    // Numbers have two kinds of empty answer: -1 for material slots, serials and rarities, 0 for
    // deck numbers.
    EXPECT_EQ(decks.GetSerialSlotNo(0), -1);
    EXPECT_EQ(decks.GetSerialRare(0), -1);
    EXPECT_EQ(decks.GetSerialNo(-1), -1);
    EXPECT_EQ(decks.GetCurrentDeckNo(), 0);
    EXPECT_EQ(decks.GetMainDeckNo(), 0);
    decks.SetMainDeckNo(7);
    decks.SetCurrentDeckNo(7);
    decks.SetCardInDeckSlot(0, 1, 1);
    decks.SetSerialCardSlotNo(0, 1);
    // None of the setters got through: the main deck is not 7, the menus have no deck chosen, and
    // card 1 is still at position 0, not 1.
    EXPECT_EQ(mUser.mStatus.mCardDeckNo, 4);
    EXPECT_EQ(tMenuTemp::Instance()->UseCardDeck(), tMenuTemp::kNoDeck);
    EXPECT_EQ(mUser.mCard.mCardList[0].GetDeckNo(0), 0);
}

// A slot change has to keep two records in step, the tool's slots and the position stored on each
// card. After each step the slots are read through the tool and the positions straight from the
// box, where the card with serial n has index n - 1.
TEST_F(DeckToolsTest, PlacingACardMarksItEmptiesItsFormerSlotAndFreesTheCardItReplaces) {
    Card(1, "cd0001").SetDeckNo(0, 0);
    Card(2, "cd0005").SetDeckNo(0, 1);
    Card(3, "cd0009");
    Card(4, "cd0013").SetDeckNo(1, 0);
    Deck decks(&mUser.mCard);
    const std::vector<tUserCardOne>& box = mUser.mCard.mCardList;

    // An unknown serial leaves the slot as it was and does not empty it.
    decks.SetCardInDeckSlot(0, 2, 77);  // no such card
    EXPECT_EQ(Serials(decks, 0), (std::vector<int>{1, 2, 0, 0, 0}));

    decks.SetCardInDeckSlot(0, 2, 3);  // an empty slot: only the new card is marked
    EXPECT_EQ(Serials(decks, 0), (std::vector<int>{1, 2, 3, 0, 0}));
    EXPECT_EQ(box[2].GetDeckNo(0), 2);

    // Three changes in one call, from 1 2 3 0 0 to 2 0 3 0 0: card 2 takes slot 0, its former slot
    // 1 is emptied, and card 1 is marked as in no deck.
    decks.SetCardInDeckSlot(0, 0, 2);  // the leader leaves; card 2 moves and does not stay in slot 1
    EXPECT_EQ(Serials(decks, 0), (std::vector<int>{2, 0, 3, 0, 0}));
    EXPECT_EQ(box[0].GetDeckNo(0), tUserCardOne::kNotInDeck);
    EXPECT_EQ(box[1].GetDeckNo(0), 0);

    // One slot per card holds within a deck, not across decks: card 4 is now at position 4 of deck
    // 0 and still at 0 of deck 1.
    decks.SetCardInDeckSlot(0, 4, 4);  // a card of another deck keeps its place there
    EXPECT_EQ(Serials(decks, 1), (std::vector<int>{4, 0, 0, 0, 0}));
    EXPECT_EQ(box[3].GetDeckNo(0), 4);
    EXPECT_EQ(box[3].GetDeckNo(1), 0);

    // Slot 0 may become empty this way; no other card moves up to lead.
    decks.SwapeDeckSlot(0, 0, 1);  // with an empty slot: the card simply moves
    EXPECT_EQ(Serials(decks, 0), (std::vector<int>{0, 2, 3, 0, 4}));
    EXPECT_EQ(box[1].GetDeckNo(0), 1);
    // Both slots are filled, so both cards get a new position: card 3 goes to 4 and card 4 to 2.
    decks.SwapeDeckSlot(0, 2, 4);
    EXPECT_EQ(Serials(decks, 0), (std::vector<int>{0, 2, 4, 0, 3}));
    EXPECT_EQ(box[2].GetDeckNo(0), 4);
    EXPECT_EQ(box[3].GetDeckNo(0), 2);

    testing_support::LogCapture log;
    // Changes outside the range are refused and logged, unlike reads, which are held within it.
    // Held to the range, deck 10 would be deck 9, so card 1 must still be in no slot there.
    decks.SetCardInDeckSlot(10, 0, 1);
    decks.SetCardInDeckSlot(0, 5, 1);
    decks.SwapeDeckSlot(0, -1, 2);
    EXPECT_TRUE(log.HasErrors());
    EXPECT_EQ(Serials(decks, 0), (std::vector<int>{0, 2, 4, 0, 3}));
    EXPECT_EQ(box[0].GetDeckNo(9), tUserCardOne::kNotInDeck);
}

// The main deck is kept in the user's status and the menus' current deck in tMenuTemp. The current
// one falls back to the main one until it is set, and both setters hold their number within 0 to
// 9.
TEST_F(DeckToolsTest, DeckChoicesAndTheSortPriorityAreHeldWithinTheirRanges) {
    Card(1, "cd0009");
    Card(2, "cd0001");
    Card(3, "cd0005");
    mUser.mStatus.mCardDeckNo = 3;
    Deck decks(&mUser.mCard);
    EXPECT_EQ(decks.GetMainDeckNo(), 3);
    EXPECT_EQ(decks.GetCurrentDeckNo(), 3) << "the main deck while the menus chose none";
    decks.SetCurrentDeckNo(15);
    EXPECT_EQ(decks.GetCurrentDeckNo(), 9);
    EXPECT_EQ(tMenuTemp::Instance()->UseCardDeck(), 9);
    decks.SetMainDeckNo(-2);
    EXPECT_EQ(mUser.mStatus.mCardDeckNo, 0);

    struct Case {
        unsigned int set, now, next;
    };
    // A set priority is held to at most 13, so 20 becomes 13. The next one is the remainder of
    // priority + 1 divided by 10 in each case here: 12 gives 3, 9 gives 0, 13 gives 4.
    for (const Case& c : {Case{12, 12, 3}, Case{9, 9, 0}, Case{20, 13, 4}, Case{0, 0, 1}}) {
        SCOPED_TRACE(c.set);
        decks.SetSortPriority(c.set);
        EXPECT_EQ(decks.GetSortPriority(), c.now);
        decks.SetNextSortPriority();
        EXPECT_EQ(decks.GetSortPriority(), c.next);
    }
}

TEST_F(DeckToolsTest, TheSortedCardsFollowThePriorityAndARefreshKeepsIt) {
    Card(1, "cd0009");
    Card(2, "cd0001");
    Card(3, "cd0005");
    Deck decks(&mUser.mCard);
    // The nodes point at the cards in the box, so the order is read as serials.
    auto order = [&decks] {
        std::vector<int> serials;
        for (const CAppCharaCardSort::tSortNode& node : decks.mSortList)
            serials.push_back(node.mCard->mSerial);
        return serials;
    };
    // The elements are 1 for card 2, 2 for card 3 and 3 for card 1.
    EXPECT_EQ(order(), (std::vector<int>{2, 3, 1})) << "list type 0: by element";
    decks.SetSortPriority(3);
    decks.CardListSort();
    EXPECT_EQ(order(), (std::vector<int>{1, 3, 2})) << "rarest first";

    // Erasing shifts the cards in the vector, so the sort nodes' pointers no longer match until
    // Refresh has built the list again. Nothing may read the list between these two lines.
    mUser.mCard.mCardList.erase(mUser.mCard.mCardList.begin());
    decks.Refresh(&mUser.mCard);
    EXPECT_EQ(decks.GetSortPriority(), 3u);
    // Rarities 2 and 1 put card 3 first; the order by element would be 2, 3, so this also shows
    // that priority 3 is still used for sorting.
    EXPECT_EQ(order(), (std::vector<int>{3, 2}));
}

// The box is changed directly, as a reply would change it, and Refresh then works from the cards
// alone: card 2 no longer has a position and leaves its slot. The material slot and the base card
// are set beforehand so that there is something to clear.
TEST_F(DeckToolsTest, ARefreshAfterAReplyDropsTheCardsThatLeftADeckAndClearsTheSlots) {
    Card(1, "cd0001").SetDeckNo(0, 0);
    Card(2, "cd0005").SetDeckNo(0, 1);
    Deck decks(&mUser.mCard);
    decks.SetSerialCardSlotNo(0, 2);
    decks.mBaseCardSerial = 1;
    mUser.mCard.mCardList[1].SetDeckNo(0, tUserCardOne::kNotInDeck);
    decks.Refresh(&mUser.mCard);
    EXPECT_EQ(Serials(decks, 0), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(decks.GetSerialSlotNo(0), -1);
    EXPECT_EQ(decks.mBaseCardSerial, -1);
}

// The two getters run in opposite directions: GetSerialSlotNo takes a slot and gives the serial in
// it, GetSerialNo takes a serial and gives its slot. Both answer -1 for nothing.
TEST_F(DeckToolsTest, MaterialSlotsAreHeldWithinRangeAndTakeTheirCardsRarity) {
    Card(1, "cd0001");
    Card(2, "cd0009");
    Card(3, "cd0017");
    Card(4, "cd0005");
    Deck decks(&mUser.mCard);
    for (unsigned int i = 0; i < 10; ++i) EXPECT_EQ(decks.GetSerialSlotNo(i), -1);
    // Slot numbers are held within 0 to 9: -5 writes slot 0, 14 writes slot 9, and reading slot 40
    // reads slot 9.
    decks.SetSerialCardSlotNo(-5, 2);
    decks.SetSerialCardSlotNo(1, 3);
    decks.SetSerialCardSlotNo(3, 4);  // after the empty slot 2: its rarity is not looked up
    decks.SetSerialCardSlotNo(14, 1);
    EXPECT_EQ(decks.GetSerialSlotNo(0), 2);
    EXPECT_EQ(decks.GetSerialSlotNo(9), 1);
    EXPECT_EQ(decks.GetSerialSlotNo(40), 1);
    EXPECT_EQ(decks.GetSerialNo(3), 1);
    EXPECT_EQ(decks.GetSerialNo(4), 3);
    EXPECT_EQ(decks.GetSerialNo(8), -1);
    // The walk starts at slot 0 and ends at the first empty one, slot 2. Slots 0 and 1 get
    // rarities 3 and 4; slots 3 and 9 hold cards of rarity 2 and 1 but stay at 0. Material slots
    // therefore have to be filled without gaps to be rated.
    decks.SeekSerialFoodCardRare();
    EXPECT_EQ(decks.GetSerialRare(0), 3);
    EXPECT_EQ(decks.GetSerialRare(1), 4);
    EXPECT_EQ(decks.GetSerialRare(3), 0);
    EXPECT_EQ(decks.GetSerialRare(9), 0);
    decks.ResetSerialCardSlotNo();
    EXPECT_EQ(decks.GetSerialNo(2), -1);
}

// A card serves as material only if it is unlocked and in no deck. Cards 1 and 2 have the right id
// but fail on one of these each, and card 7 is left over once the recipe is met.
TEST_F(DeckToolsTest, EvolveMaterialsAreFreeCardsOfTheRecipeInBoxOrder) {
    Card(1, "cd0001", true);            // locked
    Card(2, "cd0001").SetDeckNo(7, 2);  // in a deck
    Card(3, "cd0020");                  // the base card
    Card(4, "cd0005");
    Card(5, "cd0001");
    Card(6, "cd0001");
    Card(7, "cd0001");
    Card(8, "cd0009");
    Deck decks(&mUser.mCard);

    // The search starts from the base card's serial and takes the recipe from that card's master
    // row.
    decks.mBaseCardSerial = 3;
    decks.SeekEvolveFoodCard();
    EXPECT_EQ(decks.mpBaseCardParam, tCardParam::Find("cd0020"));
    EXPECT_TRUE(decks.mIsEvolveReady);
    // Material ids cd0001, cd0005, cd0001: the recipe's twice-named card takes two cards, earlier first.
    EXPECT_EQ(decks.GetSerialSlotNo(0), 5);
    EXPECT_EQ(decks.GetSerialSlotNo(1), 4);
    EXPECT_EQ(decks.GetSerialSlotNo(2), 6);
    EXPECT_EQ(decks.GetSerialSlotNo(3), -1);

    // With card 4 locked the recipe is incomplete, yet the search goes on past the gap and still
    // fills slot 2. Filled slots alone do not mean ready; the flag does.
    mUser.mCard.mCardList[3].mIsLock = true;  // no free cd0005 left: two of three found
    decks.SeekEvolveFoodCard();
    EXPECT_FALSE(decks.mIsEvolveReady);
    EXPECT_EQ(decks.GetSerialSlotNo(0), 5);
    EXPECT_EQ(decks.GetSerialSlotNo(1), -1);
    EXPECT_EQ(decks.GetSerialSlotNo(2), 6);

    // Each of these also has to clear what the search before it left in slots 0 and 2.
    for (int base : {4, -1, 99}) {  // cannot evolve, none, unknown
        SCOPED_TRACE(base);
        decks.mBaseCardSerial = base;
        decks.SeekEvolveFoodCard();
        EXPECT_FALSE(decks.mIsEvolveReady);
        for (unsigned int i = 0; i < 10; ++i) EXPECT_EQ(decks.GetSerialSlotNo(i), -1);
    }
}

TEST_F(DeckToolsTest, TheSubstituteCardOfAnElementIsHeldWithinOneToFive) {
    EXPECT_EQ(Deck::ConvertCardByElement(static_cast<nElement>(0)), tCardParam::Find("cd0001"));
    EXPECT_EQ(Deck::ConvertCardByElement(static_cast<nElement>(9)), tCardParam::Find("cd0017"));
    EXPECT_EQ(Deck::ConvertCardByElement(static_cast<nElement>(3)), tCardParam::Find("cd0009"));
    // The comparisons above would also hold if both sides were null, so one result is checked to
    // be a real row.
    EXPECT_NE(Deck::ConvertCardByElement(static_cast<nElement>(0)), nullptr);
}

// The scene key depends on the helper and rookie lists: one entry in either is enough for the
// plain helper scene, while the friend list has no say.
TEST_F(DeckToolsTest, TheRankListGoesToTheHelperRequestOnlyWhenNoHelperIsKnown) {
    tFriendListData& friends = mUser.mFriend;
    EXPECT_STREQ(CMenuRankList::GetHelperSceneKey(), "menuhelper_t");
    friends.mFriendList.emplace_back();  // friends alone do not count
    EXPECT_STREQ(CMenuRankList::GetHelperSceneKey(), "menuhelper_t");
    friends.mRookieList.emplace_back();
    EXPECT_STREQ(CMenuRankList::GetHelperSceneKey(), "menuhelper");
    // The rookies are cleared so that the helper list alone decides the last check.
    friends.mRookieList.clear();
    friends.mHelperList.emplace_back();
    EXPECT_STREQ(CMenuRankList::GetHelperSceneKey(), "menuhelper");
}

// Needs neither box nor card table, so it does without the fixture.
TEST(MenuTablesTest, DifficultyLabelsAndGlobalMenuTabs) {
    const std::vector<std::string> labels = {"ノーマル",   "ハード", "超ハード",
                                             "超絶ハード", "ヘル",   "超ヘル"};
    for (int i = 0; i < static_cast<int>(labels.size()); ++i)
        EXPECT_EQ(CMenuRankList::GetLevelText(i), labels[i]);
    // Capturing starts after the valid levels, so the error found can only come from -1 and 6, the
    // numbers just outside the six labels; both give an empty text, not null.
    testing_support::LogCapture log;
    EXPECT_STREQ(CMenuRankList::GetLevelText(-1), "");
    EXPECT_STREQ(CMenuRankList::GetLevelText(6), "");
    EXPECT_TRUE(log.HasErrors());

    // The whole array is compared, so a tab added, dropped or moved fails here as well as a
    // renamed key.
    const std::vector<std::string> tabs(std::begin(CUIGlobalMenu::kSceneNames),
                                        std::end(CUIGlobalMenu::kSceneNames));
    EXPECT_EQ(tabs, (std::vector<std::string>{"menuhome", "menumap", "menudueltop", "menuchara", "menuship",
                                              "menugacha", "menushop"}));
}

}  // namespace
