// The game-wide queries over the player data, the battle book and the menu session: levels, login
// texts, duel point formulas, weekday elements, boxes and stars of a battle, and the menu unlocks.
#include <gtest/gtest.h>

#include "app/CGameTool.h"
#include "engine/base/Value.h"
#include "support/MasterTestFixture.h"
#include "support/PlayerDataTestFixture.h"

namespace player_test {
namespace {

using Data = CGameTool::Data;
using Battle = CGameTool::BattleData;
using Menu = CGameTool::MenuData;

TEST_F(PlayerDataTest, PlayerLevelGemsAndMenuFrameFigures) {
    User().mStatus.mLevel = 199;
    EXPECT_FALSE(Data::IsPlayerRankMax());
    User().mStatus.mLevel = 200;
    EXPECT_TRUE(Data::IsPlayerRankMax());

    User().mItem.mItemList.push_back({"it0002", -5});  // a negative gem count is none
    EXPECT_TRUE(Data::IsHaveGem(0));
    EXPECT_FALSE(Data::IsHaveGem(1));

    // Without a menu frame; the frame's live values: MenuFrameTest.
    EXPECT_EQ(Data::NowAp(), 0);
    EXPECT_EQ(Data::NowBp(), 0);
    EXPECT_FALSE(Data::IsBpEmpty());
}

TEST_F(PlayerDataTest, LeaderIsPositionZeroOfTheCurrentDeck) {
    User().mStatus.mCardDeckNo = 2;
    tUserCardOne a, b;
    a.mCardId = "cd0001";
    a.SetDeckNo(2, 1);
    b.mCardId = "cd0002";
    b.SetDeckNo(2, 0);
    User().mCard.mCardList = {a, b};
    ASSERT_NE(Data::LeaderCard(), nullptr);
    EXPECT_EQ(Data::LeaderCard()->mCardId, "cd0002");
    User().mStatus.mCardDeckNo = 3;
    EXPECT_EQ(Data::LeaderCard(), nullptr);
}

TEST(GameToolData, LoginTimeTexts) {
    struct Case {
        uint32_t seconds;
        const char* text;
    };
    for (const Case& c : {Case{8639999, "99日前"}, Case{8640000, "100日以上前"},
                          Case{4294967295u, "100日以上前"}, Case{86400, "1日前"}, Case{7199, "1時間前"},
                          Case{61, "1分前"}, Case{59, "59秒前"}, Case{0, "0秒前"}}) {
        eng::String* text = Data::LonginTimeText(c.seconds);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), c.text) << c.seconds;
    }
    eng::AutoreleasePool::current().drain();
}

TEST_F(PlayerDataTest, DuelPointFormulas) {
    // Constants: max 50, min 5, rate 10, add 3; win clamp 4 over the curve 0, 1.5, 2.9, 4, 8, 16.
    struct Steal {
        int32_t own, rival, expected;
    };
    for (const Steal& c : {Steal{100, 300, 23}, Steal{300, 100, 5}, Steal{0, 10000, 50}, Steal{100, 120, 5},
                           Steal{INT32_MIN, INT32_MAX, 50}}) {
        EXPECT_EQ(Data::CalcKp_Steal(c.own, c.rival), c.expected) << c.own << " " << c.rival;
    }
    struct Bonus {
        int32_t wins, expected;
    };
    for (const Bonus& c : {Bonus{-1, 0}, Bonus{1, 1}, Bonus{2, 2}, Bonus{4, 8}, Bonus{50, 8}}) {
        EXPECT_EQ(Data::CalcKp_WinBonus(c.wins), c.expected) << c.wins;
    }
    EXPECT_EQ(Data::CalcKp(100, 300, 2), 25);

    // Without the constants and the curve every figure is 0.
    LoadTable(eMasterTable::kConst, "[]");
    LoadTable(eMasterTable::kCurve, "[]");
    EXPECT_EQ(Data::CalcKp(100, 300, 2), 0);
}

TEST(GameToolData, WeekdayElements) {
    // 2026-12-21 is a Monday.
    const int32_t expected[] = {5, 1, 2, 3, 4, 0, 0};
    for (int day = 0; day < 7; ++day) {
        EXPECT_EQ(Data::DayElemnt(master_test::LocalTime(2026, 12, 21 + day, 23, 59)), expected[day]) << day;
    }
}

class BattleBookTest : public PlayerDataTest {
protected:
    BattleBookTest() {
        LoadTable(eMasterTable::kItem, R"([{"id":"it0003","treasureBox":1}])");
        Session().mMapId = "mp0001";
        Session().mQuestId = "qu00001";  // three enemies: en0001, a missing one, en0002
    }
};

TEST_F(BattleBookTest, BeginRecordsTheStartAndClearsTheBook) {
    User().mStatus.mLevel = 12;
    User().mStatus.mExp = 4500;
    tBattleTemp::Instance()->mStarNum = 4;
    Session().mIslandTreasureBit = {1, 2};
    Session().mIslandMoney = 9;
    Session().mMissingStar = 3;
    CNetworkAnalyzer::Analyze(Reply("quest_reply.json"));  // qu00001 cleared
    Session().mQuestId = "qu00001";
    Battle::Begin();
    EXPECT_EQ(Battle::NumStar(), 0);
    EXPECT_EQ(Battle::BeforeLevel(), 12);
    EXPECT_EQ(Battle::BeforeExp(), 4500);
    EXPECT_TRUE(Battle::IsQuestClear());
    EXPECT_EQ(Battle::IslandMoney(), 0);
    EXPECT_EQ(Session().mMissingStar, -1);
    EXPECT_EQ(Session().mIslandTreasureBit[1], 0u);
}

TEST_F(BattleBookTest, BoxesWonSoFar) {
    Session().mEnemyBoxNum = {1, 0, 3, 1, 1, 1, 1, 1};
    Battle::AddIslandTreasure(0, 0);
    Battle::AddIslandTreasure(1, 31);
    Battle::AddIslandTreasure(1, 32);  // ignored
    Battle::AddIslandTreasure(2, 0);   // ignored
    Battle::AddScratchTreasure(2);
    Battle::AddScratchTreasure(2);
    Battle::AddScratchTreasure(8);  // ignored
    Battle::AddScratchTreasure(-1);
    // Two island bits and two scratched boxes, plus the boxes of the first n enemies (n at most 3).
    struct Case {
        int wave;
        bool inclusive;
        int32_t expected;
    };
    for (const Case& c : {Case{-1, false, 4 + 2}, Case{0, true, 4 + 1}, Case{0, false, 4},
                          Case{1, true, 4 + 1}, Case{7, true, 4 + 2}}) {
        EXPECT_EQ(Battle::NumBox(c.wave, c.inclusive), c.expected) << c.wave << c.inclusive;
    }
    EXPECT_EQ(Battle::RoundBox(2), 3);
    EXPECT_EQ(Battle::RoundBox(8), 0);
    EXPECT_FALSE(Battle::IsRoundBox(1));

    // Box kinds per scratched box: the item's kind for enemy 0, the default for a missing enemy.
    Session().mScratchBoxNum = {1, 2, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Battle::ScratchBox(), (std::vector<int>{1, 2, 2}));
}

TEST_F(BattleBookTest, StarsTheQuestCanGive) {
    EXPECT_EQ(Battle::MaxStar(), 3);
    tBattleTemp::Instance()->mStarNum = 2;
    EXPECT_EQ(Battle::End(), 3);
    EXPECT_FALSE(Session().mIsAllStar);
    EXPECT_EQ(Session().mMissingStar, 1);
    Battle::AddStar(99);
    Battle::End();
    EXPECT_TRUE(Session().mIsAllStar);
    EXPECT_EQ(Session().mMissingStar, 0);

    struct Case {
        const char* map;
        const char* quest;
        bool tutorial;
    };
    // The map's sixth quest, the tutorial, and a quest led by a friendship enemy give none.
    for (const Case& c : {Case{"mp0001", "qu00009", false}, Case{"mp0001", "qu00001", true},
                          Case{"mp0001", "qu00050", false}, Case{"mp0001", "qu77777", false}}) {
        Session().mMapId = c.map;
        Session().mQuestId = c.quest;
        User().mStatus.mIsTutorial = c.tutorial;
        EXPECT_EQ(Battle::MaxStar(), 0) << c.quest;
        EXPECT_EQ(Battle::End(), 0);
        EXPECT_EQ(Session().mMissingStar, -1);
    }
}

TEST_F(BattleBookTest, CompleteStarAndPower) {
    CNetworkAnalyzer::Analyze(Reply("quest_reply.json"));
    Session().mQuestId = "qu00001";
    Session().mRank = 0;
    EXPECT_TRUE(Battle::AlreadyCompleteStar());
    Session().mRank = 1;
    EXPECT_FALSE(Battle::AlreadyCompleteStar());
    Session().mRank = -1;
    EXPECT_FALSE(Battle::AlreadyCompleteStar());

    // Ship deck 2 chosen for the battle: parts pt0001 and pt0002 (HP 100 + 200, hardness 5 + 12).
    tUserShipOne deck;
    deck.mDeckNo = 2;
    deck.mPartsList = {{"pt0001"}, {"pt0002"}};
    User().mShip.mShipList = {deck};
    Menu::UseShipDeck(2);
    int32_t attack = -1, hardness = -1, hp = -1;
    Battle::TotalPower(&attack, &hardness, &hp);
    EXPECT_EQ(attack, 0);  // no cards
    EXPECT_EQ(hardness, 17);
    EXPECT_EQ(hp, 300);
    Battle::TotalPower(nullptr, nullptr, &hp);
    EXPECT_EQ(hp, 300);
}

TEST_F(PlayerDataTest, MenusOpenOnceTheirQuestWasSeenCleared) {
    EXPECT_FALSE(Menu::IsOpneShipMenu());
    Maps().mQuestClearList = {"qu00012"};
    EXPECT_TRUE(Menu::IsOpneShipMenu());
    EXPECT_TRUE(Menu::IsOpneDuelMenu());
    EXPECT_FALSE(Menu::IsOpneVsBattle());
    Maps().Reset();
    EXPECT_TRUE(Menu::IsOpneShipMenu());
    EXPECT_TRUE(Menu::IsOpneDuelMenu());
    Menu::Begin();  // a new menu session forgets the marks
    EXPECT_FALSE(Menu::IsOpneShipMenu());
}

TEST_F(PlayerDataTest, NewDefenceDataNeedsTheDuelMenuAndALaterDefence) {
    User().mStatus.mDefenseTime = 500;
    EXPECT_FALSE(User().mStatus.IsNewDefenseData());  // duel menu closed
    Maps().mQuestClearList = {"qu00012"};
    EXPECT_TRUE(User().mStatus.IsNewDefenseData());  // never looked
    EXPECT_FALSE(Menu::IsLookedPvP());
    Menu::LookedPvP();
    EXPECT_EQ(Menu::PvPDefenseTime(), 1u);
    Menu::PvPDefenseTime(500);
    Menu::LookedPvP();
    EXPECT_EQ(Menu::PvPDefenseTime(), 500u);
    EXPECT_FALSE(User().mStatus.IsNewDefenseData());
    User().mStatus.mDefenseTime = 501;
    EXPECT_TRUE(User().mStatus.IsNewDefenseData());
    // A read defence log is still needed while the status reports new data.
    Duel().mIsDefListLoaded = true;
    EXPECT_TRUE(Duel().IsNeedNewDefList());
    User().mStatus.mDefenseTime = 400;
    EXPECT_FALSE(Duel().IsNeedNewDefList());
}

TEST_F(PlayerDataTest, MenuSessionDecksAndShipBaseShop) {
    Friends().mHelperList.emplace_back();
    Friends().mRookieList.emplace_back();
    Friends().mRivalIndex = 2;
    Menu::UseCardDeck(4);
    Menu::BattleBegin();
    EXPECT_TRUE(Menu::IsBackFromBattle());
    Menu::Begin();
    EXPECT_FALSE(Menu::IsBackFromBattle());
    EXPECT_TRUE(Friends().mHelperList.empty());
    EXPECT_TRUE(Friends().mRookieList.empty());
    EXPECT_EQ(Friends().mRivalIndex, 0);
    User().mStatus.mCardDeckNo = 6;
    User().mStatus.mShipDeckNo = 1;
    EXPECT_EQ(Menu::UseCardDeck(), 6);
    Menu::UseShipDeck(3);
    EXPECT_EQ(Menu::UseShipDeck(), 3);

    Menu::SetNewBuyShipParts("pt0032");
    EXPECT_TRUE(Menu::IsBuildShipParts("pt0032"));
    Menu::SetBuildShipParts("pt0032");
    EXPECT_FALSE(Menu::IsBuildShipParts("pt0032"));

    LoadTable(eMasterTable::kShipbase, R"([{"id":"bd0000","nextId":"bd0001"},
        {"id":"bd0001","needQuestId":"qu00003"}])");
    User().mStatus.mShipBaseId = "bd0000";
    EXPECT_FALSE(Menu::IsOpenByNextShipBase());
    EXPECT_TRUE(Menu::IsLookShipBaseShop());  // nothing to buy counts as seen
    Maps().mQuestClearList = {"qu00003"};
    EXPECT_TRUE(Menu::IsOpenByNextShipBase());
    EXPECT_FALSE(Menu::IsLookShipBaseShop());
    Menu::SetLookShipBaseShop();
    EXPECT_TRUE(Menu::IsLookShipBaseShop());
    User().mStatus.mShipBaseId = "bd0001";  // the last base
    EXPECT_FALSE(Menu::IsOpenByNextShipBase());
    Menu::SetLookShipBaseShop();
}

}  // namespace
}  // namespace player_test
