// The canned player presets: the default test player, the tutorial ship and quest, the developer
// battle, the "none" preset and the start-up's hook.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BattleFixture.h"
#include "app/CGameTool.h"
#include "app/CStartup.h"
#include "battle/CTestData.h"
#include "data/tMenuTemp.h"

namespace {

// ExpectDefaultPlayer runs through these fifteen ids twice for its thirty cards, so cards 0 and 15
// are both cd0087. The ids therefore repeat, and only the serial tells two such cards apart.
const char* const kCardCycle[] = {"cd0087", "cd0089", "cd0091", "cd0093", "cd0095",
                                  "cd0148", "cd0150", "cd0152", "cd0154", "cd0156",
                                  "cd0187", "cd0188", "cd0189", "cd0190", "cd0191"};

struct tPlace {
    float x;
    float y;
};
// Indexed by part slot. Every starter row is expected at these same four places, so only the part
// ids differ between rows.
const tPlace kPlaces[] = {{144.9f, 220.5f}, {-214.5f, 338.4f}, {-36.8f, 402.3f}, {250.5f, 196.5f}};

// The constructor fills the player with values the presets do not write, so a test can tell a
// record that was replaced from one that was left alone. Each test then calls CTestData::Set and
// compares User() with absolute values.
class CTestDataTest : public battle_test::BattleDataTest {
protected:
    CTestDataTest() {
        // The menu's temporary choices live in a singleton that outlasts a test. They are cleared
        // here and in the destructor, so a deck picked with UseShipDeck in one test cannot steer
        // the next.
        tMenuTemp::Instance()->Clear();
        // mp0000 lists two quests so that the tutorial test can show that the first is taken.
        Load(eMasterTable::kMap, R"([{"id":"mp0000","questId":["qu00000","qu00001"]},
                                     {"id":"mp0001","questId":["qu00003"]}])");
        // Something of every record the presets write, so that a test sees what they replace.
        tQuestGameData& session = User().mQuestGame;
        session.mMapId = "mp0002";
        session.mQuestId = "qu00007";
        session.mRank = 2;
        session.mHelperId = "9001";
        tUserCardOne card;
        // Serial 77 lies outside the 0 to 34 that the presets hand out, so a leftover card would
        // show up.
        card.mSerial = 77;
        card.mCardId = "cd0001";
        User().mCard.mCardList.push_back(card);
        tMapListOne map;
        map.mMapId = "mp0002";
        User().mMapList.mStoryMapList.push_back(map);
        map.mMapId = "mp0100";
        User().mMapList.mEventMapList.push_back(map);
        // With no deck chosen in the menu, this number decides which deck the presets write. Deck
        // 3 is also the only deck the player owns at the start.
        User().mStatus.mShipDeckNo = 3;
        tUserShipOne deck;
        deck.mDeckNo = 3;
        // The flag is true here, while ExpectTutorialDeck wants false, so a preset has to replace
        // the part list and not just its ids and positions.
        deck.mPartsList.push_back({"pt0002", 1.0f, 2.0f, true});
        User().mShip.mShipList.push_back(deck);
    }
    ~CTestDataTest() override { tMenuTemp::Instance()->Clear(); }

    // The row is the starter choice and indexes CTestData::gParamEx. A failed ASSERT returns from
    // this helper only, and the calling test goes on.
    void ExpectTutorialDeck(int32_t deckNo, int row) {
        const tUserShipOne* deck = User().mShip.Find(deckNo);
        ASSERT_NE(deck, nullptr);
        ASSERT_EQ(deck->mPartsList.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const tUserShipParts& part = deck->mPartsList[i];
            EXPECT_EQ(part.mPartsId, CTestData::gParamEx[row][i].mPartsId);
            EXPECT_FLOAT_EQ(part.mX, kPlaces[i].x);
            EXPECT_FLOAT_EQ(part.mY, kPlaces[i].y);
            EXPECT_FALSE(part.mFlag);
        }
    }

    // Holds for the default preset however often it has run, because the list sizes are exact. It
    // leaves the ship deck out, which callers check with ExpectTutorialDeck.
    void ExpectDefaultPlayer() {
        const tQuestGameData& session = User().mQuestGame;
        EXPECT_EQ(session.mMapId, "mp9000");
        EXPECT_EQ(session.mQuestId, "qu90000");
        EXPECT_EQ(session.mRank, 0);
        for (int32_t boxes : session.mEnemyBoxNum) EXPECT_EQ(boxes, 3);
        EXPECT_EQ(session.mIslandNum, 1);
        for (const auto& row : session.mIslandBox) {
            for (int32_t box : row) EXPECT_EQ(box, 3);
        }

        const std::vector<tUserCardOne>& cards = User().mCard.mCardList;
        ASSERT_EQ(cards.size(), 30u);
        // Every value follows from the index. Card 17, for example, has serial 17, id
        // kCardCycle[2] = cd0091, 170 experience and level 18.
        for (int i = 0; i < 30; ++i) {
            SCOPED_TRACE(i);
            const tUserCardOne& card = cards[i];
            EXPECT_EQ(card.mSerial, i);
            EXPECT_EQ(card.mCardId, kCardCycle[i % 15]);
            EXPECT_EQ(card.mExp, 10 * i);
            EXPECT_EQ(card.mLevel, i + 1);
            EXPECT_EQ(card.mSkillLevel, 10);
            EXPECT_EQ(card.mPassiveLevel, 0);
            for (int32_t slot : card.mServerDeck) EXPECT_EQ(slot, -1);
            // Cards 0 to 4 give their own index for all five decks, so card 3 answers 3 each time.
            // From card 5 on the answer is -1.
            for (int deck = 0; deck < 5; ++deck) EXPECT_EQ(card.GetDeckNo(deck), i < 5 ? i : -1);
            EXPECT_FALSE(card.mIsLock);
            EXPECT_FALSE(card.mIsNew);
            EXPECT_EQ(card.mGetTime, 0u);
        }

        const tMapListData& maps = User().mMapList;
        ASSERT_EQ(maps.mStoryMapList.size(), 3u);
        const char* const mapIds[] = {"mp0001", "mp0012", "mp0016"};
        for (int m = 0; m < 3; ++m) {
            const tMapListOne& map = maps.mStoryMapList[m];
            EXPECT_EQ(map.mMapId, mapIds[m]);
            EXPECT_FALSE(map.mIsNew);
            // Only the third map, mp0016, carries a key time, and it must equal the test app's
            // default clock. The other two stay at 0.
            EXPECT_EQ(map.mKeyUseTime,
                      m == 2 ? static_cast<uint32_t>(testing_support::TestApp::kDefaultNow) : 0u);
            ASSERT_EQ(map.mQuestList.size(), 2u);
            for (int q = 0; q < 2; ++q) {
                const tQuestOne& quest = map.mQuestList[q];
                // The quest ids are the same under all three maps and do not come from the loaded
                // map table, where mp0001 lists qu00003.
                EXPECT_EQ(quest.mQuestId, q == 0 ? "qu00001" : "qu00002");
                ASSERT_EQ(quest.mRankList.size(), 3u);
                for (uint32_t r = 0; r < 3; ++r) {
                    EXPECT_EQ(quest.mRankList[r].mRank, r);
                    EXPECT_FALSE(quest.mRankList[r].mIsNew || quest.mRankList[r].mIsClear ||
                                 quest.mRankList[r].mIsStarComplete);
                }
            }
        }
        // The event list is not the presets' to touch.
        ASSERT_EQ(maps.mEventMapList.size(), 1u);
        EXPECT_EQ(maps.mEventMapList[0].mMapId, "mp0100");
    }
};

TEST_F(CTestDataTest, NoneChangesNothing) {
    CTestData::Set("none");
    const tQuestGameData& session = User().mQuestGame;
    EXPECT_EQ(session.mMapId, "mp0002");
    EXPECT_EQ(session.mQuestId, "qu00007");
    EXPECT_EQ(session.mRank, 2);
    ASSERT_EQ(User().mCard.mCardList.size(), 1u);
    EXPECT_EQ(User().mCard.mCardList[0].mSerial, 77);
    ASSERT_EQ(User().mMapList.mStoryMapList.size(), 1u);
    ASSERT_EQ(User().mShip.mShipList.size(), 1u);
    EXPECT_EQ(User().mShip.mShipList[0].mPartsList[0].mPartsId, "pt0002");
}

TEST_F(CTestDataTest, NoNameAndUnknownNamesInstallTheDefaultPlayer) {
    // The cast gives the list one element type, since a bare nullptr beside string literals would
    // not deduce. "Tutorial" shows that case matters, and "dralv" that the beginning of a known
    // name is not enough.
    for (const char* name : {static_cast<const char*>(nullptr), "", "Tutorial", "dralv"}) {
        SCOPED_TRACE(name ? name : "(null)");
        // From the second name on, the call starts from the result of the one before. Appending
        // would give 60 cards and 6 maps where 30 and 3 are expected.
        CTestData::Set(name);
        ExpectDefaultPlayer();
        // A second run writes everything again rather than adding to it.
    }
    // The default writes the tutorial ship into the deck the next battle uses.
    ExpectTutorialDeck(3, 0);
    // Still one deck after four runs: deck 3 was overwritten in place each time.
    EXPECT_EQ(User().mShip.mShipList.size(), 1u);
}

TEST_F(CTestDataTest, TheStarterChoicePicksTheTutorialShipOfTheBattleDeck) {
    // The deck chosen for the next battle wins over the status's current deck; a missing deck is
    // appended, a present one replaced.
    struct Case {
        int32_t starter;
        int32_t chosenDeck;
        int32_t expectedDeck;
        size_t decks;
    } const cases[] = {{2, -1, 3, 1}, {0, 5, 5, 2}, {1, 3, 3, 2}};
    // The cases share one player, so their order matters. The first rewrites deck 3 and leaves one
    // deck, the second adds deck 5 and makes two, and the third rewrites deck 3 with row 1 and
    // stays at two.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starter);
        User().mStatus.mFirstCharaNo = c.starter;
        // -1 means that no deck is chosen. A choice stays in force for later cases, so the case
        // without one has to come first.
        if (c.chosenDeck >= 0) tMenuTemp::Instance()->UseShipDeck(c.chosenDeck);
        CTestData::Set("tutorial");
        ExpectTutorialDeck(c.expectedDeck, c.starter);
        EXPECT_EQ(User().mShip.mShipList.size(), c.decks);
    }
    const tUserShipOne* deck = User().mShip.Find(3);
    ASSERT_NE(deck, nullptr);
    // A literal id from row 1, because ExpectTutorialDeck compares with the preset's own table and
    // would follow any change to it.
    EXPECT_EQ(deck->mPartsList[0].mPartsId, "pt0078");
}

// Spells out row 2 by hand, so an edit to the preset table fails here. Going through Set(nullptr)
// also shows that the default player honours the starter choice.
TEST_F(CTestDataTest, StarterChoiceTwoGivesItsFourParts) {
    User().mStatus.mFirstCharaNo = 2;
    CTestData::Set(nullptr);
    const tUserShipOne* deck = User().mShip.Find(CGameTool::MenuData::UseShipDeck());
    ASSERT_NE(deck, nullptr);
    ASSERT_EQ(deck->mPartsList.size(), 4u);
    const char* const ids[] = {"pt0001", "pt0159", "pt0067", "pt0091"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(deck->mPartsList[i].mPartsId, ids[i]);
        EXPECT_FLOAT_EQ(deck->mPartsList[i].mX, kPlaces[i].x);
        EXPECT_FLOAT_EQ(deck->mPartsList[i].mY, kPlaces[i].y);
    }
}

TEST_F(CTestDataTest, AStarterChoiceWithoutARowLeavesTheDeck) {
    // Capturing starts before Set so that the error it logs is seen.
    testing_support::LogCapture log;
    // Choice 3 has no row in the table. The preset must log an error and keep the seeded deck, not
    // write an empty one.
    User().mStatus.mFirstCharaNo = 3;
    CTestData::Set("tutorial");
    EXPECT_TRUE(log.HasErrors());
    ASSERT_EQ(User().mShip.mShipList.size(), 1u);
    EXPECT_EQ(User().mShip.mShipList[0].mPartsList[0].mPartsId, "pt0002");
}

TEST_F(CTestDataTest, TheTutorialSetsItsMapAndTheMapsFirstQuest) {
    // Filled with 9 so that the zeros expected below can only come from the preset.
    User().mQuestGame.mEnemyBoxNum.fill(9);
    CTestData::Set("tutorial");
    const tQuestGameData& session = User().mQuestGame;
    EXPECT_EQ(session.mMapId, "mp0000");
    EXPECT_EQ(session.mQuestId, "qu00000");
    EXPECT_EQ(session.mRank, 0);
    // The seeded helper 9001 must be cleared, not carried into the tutorial.
    EXPECT_EQ(session.mHelperId, "");
    EXPECT_EQ(session.ScratchAllowance(), 1);
    for (int32_t box : session.mIslandBox[0]) EXPECT_EQ(box, 4);
    for (int32_t boxes : session.mEnemyBoxNum) EXPECT_EQ(boxes, 0);
    // The tutorial leaves the cards and maps alone.
    EXPECT_EQ(User().mCard.mCardList.size(), 1u);
    EXPECT_EQ(User().mMapList.mStoryMapList.size(), 1u);
}

TEST_F(CTestDataTest, ATutorialMapMissingFromTheMasterDataLeavesNoQuest) {
    // Takes the place of the fixture's map table, so mp0000 can no longer be found.
    Load(eMasterTable::kMap, R"([{"id":"mp0001","questId":["qu00003"]}])");
    testing_support::LogCapture log;
    CTestData::Set("tutorial");
    EXPECT_TRUE(log.HasErrors());
    EXPECT_EQ(User().mQuestGame.mMapId, "mp0000");
    // Empty, not the seeded qu00007: the old quest is dropped even when the lookup fails, while
    // the map id is still written.
    EXPECT_EQ(User().mQuestGame.mQuestId, "");
}

// This preset is the default player's thirty cards plus five more. For j = 2 the added card has
// serial 32, 20 experience, level 3 and deck value 2.
TEST_F(CTestDataTest, TheDeveloperBattleAddsFiveCardsWithSerialsOfTheirOwn) {
    CTestData::Set("dralv_battle");
    const tQuestGameData& session = User().mQuestGame;
    EXPECT_EQ(session.mMapId, "mp0060");
    EXPECT_EQ(session.mQuestId, "qu00183");
    EXPECT_EQ(session.mRank, 0);
    const std::vector<tUserCardOne>& cards = User().mCard.mCardList;
    ASSERT_EQ(cards.size(), 35u);
    std::set<int32_t> serials;
    // A set drops duplicates, so 35 entries prove that no two cards share a serial.
    for (const tUserCardOne& card : cards) serials.insert(card.mSerial);
    EXPECT_EQ(serials.size(), 35u);
    for (int j = 0; j < 5; ++j) {
        SCOPED_TRACE(j);
        const tUserCardOne& card = cards[30 + j];
        EXPECT_EQ(card.mSerial, 30 + j);
        EXPECT_EQ(card.mCardId, "cd0243");
        EXPECT_EQ(card.mExp, 10 * j);
        EXPECT_EQ(card.mLevel, j + 1);
        EXPECT_EQ(card.mSkillLevel, 10);
        EXPECT_EQ(card.mPassiveLevel, 0);
        for (int deck = 0; deck < 5; ++deck) EXPECT_EQ(card.GetDeckNo(deck), j);
        for (int32_t slot : card.mServerDeck) EXPECT_EQ(slot, -1);
        // Compares addresses, so the lookup by serial must land on this very element and not on
        // another card with the same serial.
        EXPECT_EQ(User().mCard.FindCardOne(30 + j), &card);
    }
}

TEST_F(CTestDataTest, TheStartUpHookInstallsTheDefaultPlayer) {
    CStartup::DefaultPlayerHook hook = CStartup::GetDefaultPlayerHook();
    // Stops the test before the call below if no hook is registered.
    ASSERT_NE(hook, nullptr);
    hook();
    ExpectDefaultPlayer();
}

// A plain TEST, without the fixture that provides the player. Set has to notice the absence, log
// an error and return without writing.
TEST(CTestDataNoPlayerTest, WithoutPlayerDataNothingIsWritten) {
    testing_support::LogCapture log;
    CTestData::Set(nullptr);
    EXPECT_TRUE(log.HasErrors());
}

}  // namespace
