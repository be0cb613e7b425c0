// The quest session record's reset, the tutorial's local result and the duel set-up, and the session
// temporaries and tutorial tables around it.
#include <gtest/gtest.h>

#include "data/tTutorialData.h"
#include "support/PlayerDataTestFixture.h"

namespace player_test {
namespace {

// Each field gets a value that differs from its reset state, so an untouched field cannot pass for
// a reset one. That state is not zero throughout: mMissingStar goes from 2 to -1 and mPvpResult
// from false to true.
TEST_F(PlayerDataTest, ResetKeepsTheChoicesAndClearsTheRun) {
    tQuestGameData& s = Session();
    s.mMapId = "mp0001";
    s.mQuestId = "qu00001";
    s.mRank = 3;
    s.mHelperId = "u1";
    s.mRivalId = "u2";
    s.mMissingStar = 2;
    s.mPvpResult = false;
    s.mIslandBox[1][9] = 4;
    s.mScratchMoneyNum[7] = 1;
    s.mPCEnemyList.emplace_back();
    s.mHpReward.mRewardId = "it0001";
    s.mLvUpRewardList.push_back({});

    // Two resets on the same record differ only in the user's tutorial flag, which isolates it as
    // the condition for keeping mLvUpRewardList.
    User().mStatus.mIsTutorial = true;
    s.Reset();
    EXPECT_EQ(s.mLvUpRewardList.size(), 1u);  // kept while the tutorial runs
    User().mStatus.mIsTutorial = false;
    s.Reset();
    EXPECT_TRUE(s.mLvUpRewardList.empty());

    EXPECT_EQ(s.mMapId, "mp0001");
    EXPECT_EQ(s.mQuestId, "qu00001");
    EXPECT_EQ(s.mRank, 3);
    EXPECT_EQ(s.mHelperId, "u1");
    EXPECT_EQ(s.mRivalId, "u2");
    EXPECT_EQ(s.mMissingStar, -1);
    EXPECT_TRUE(s.mPvpResult);
    EXPECT_EQ(s.mIslandBox[1][9], 0);
    EXPECT_EQ(s.mScratchMoneyNum[7], 0u);
    EXPECT_TRUE(s.mPCEnemyList.empty());
    EXPECT_TRUE(s.mHpReward.mRewardId.empty());
}

// The two runs share one session, and InitializeTutorial starts each of them.
TEST_F(PlayerDataTest, TutorialResultIsBuiltFromTheMasterData) {
    tQuestGameData& s = Session();
    s.InitializeTutorial();
    EXPECT_EQ(s.mMapId, "mp0000");
    EXPECT_EQ(s.mIslandNum, 1);
    EXPECT_EQ(s.mIslandBox[0][9], 4);

    // Nothing scratched: the quest's own reward and its rank-0 money and experience.
    s.TutorialReword();
    ASSERT_EQ(s.mRewardList.size(), 1u);
    EXPECT_EQ(s.mRewardList[0].mKind, 5);
    EXPECT_EQ(s.mRewardList[0].mRewardId, "cd0009");
    EXPECT_EQ(s.mGainMoney, 100);
    EXPECT_EQ(s.mGainExp, 10);

    // Money of 3 and 4 scratched items at 10 and 5 each, two boxes of enemy 1 (one reward), island
    // bits 0 and 2 (two rewards), island money 7.
    s.InitializeTutorial();
    // The totals below count from a fresh start: neither the 100 money nor the cd0009 reward of
    // the first run may carry over.
    s.mScratchMoneyNum[0] = 3;
    s.mScratchMoneyNum[1] = 4;
    s.mScratchBoxNum[1] = 2;
    // 5 is binary 101, hence bits 0 and 2. The second word has all bits set, yet the four expected
    // rewards leave no room for one from it.
    s.mIslandTreasureBit = {5, 0xFFFFFFFF};
    s.mIslandMoney = 7;
    s.TutorialReword();
    EXPECT_EQ(s.mGainMoney, 30 + 20 + 7 + 100);
    // Order matters here: the enemy box reward first, then the two island rewards, then the
    // quest's own, so 1 + 2 + 1 = 4.
    ASSERT_EQ(s.mRewardList.size(), 4u);
    EXPECT_EQ(s.mRewardList[0].mRewardId, "it0004");
    EXPECT_EQ(s.mRewardList[0].mNum, 1);
    for (int i : {1, 2}) {
        EXPECT_EQ(s.mRewardList[i].mKind, 4);
        EXPECT_EQ(s.mRewardList[i].mRewardId, "it0005");
        EXPECT_EQ(s.mRewardList[i].mNum, 2);
    }
    EXPECT_EQ(s.mRewardList[3].mKind, 5);
}

// SetPvPData finds the opponent by comparing mTargetId with the user ids in the attack list, so
// both must be filled before the call.
TEST_F(PlayerDataTest, DuelSetUpTakesTheTargetAndDropsHelperAndRivals) {
    tDuelRivalListOne rival;
    rival.mFriend.mUserId = "u7";
    rival.mEnemy.mName = "ライバル";
    Duel().mAttackList.push_back(rival);
    Duel().mTargetId = "u7";
    Friends().mRivalIndex = 2;
    Friends().mRival[1].mQuestId = "qu00036";
    Friends().mRival[1].mRivalList.emplace_back();
    Session().mHelperId = "u1";
    Session().mRivalId = "u2";

    Session().SetPvPData();
    EXPECT_EQ(Session().mMapId, "mp8001");
    EXPECT_EQ(Session().mQuestId, "qu80009");
    EXPECT_EQ(Session().mRank, 0);
    ASSERT_EQ(Session().mPCEnemyList.size(), 1u);
    EXPECT_EQ(Session().mPCEnemyList[0].mName, "ライバル");
    EXPECT_TRUE(Session().mHelperId.empty());
    EXPECT_TRUE(Session().mRivalId.empty());
    EXPECT_EQ(Friends().mRivalIndex, 0);
    // All slots must end up empty, not just the one filled above.
    for (const tRivalListData& slot : Friends().mRival) {
        EXPECT_TRUE(slot.mRivalList.empty());
        EXPECT_TRUE(slot.mQuestId.empty());
    }

    // An unknown target must not leave the previous opponent in the session.
    Duel().mTargetId = "nobody";
    Session().SetPvPData();
    EXPECT_TRUE(Session().mPCEnemyList.empty());
}

TEST_F(PlayerDataTest, BattleMoneyUsesTheSessionMapRate) {
    Session().mMapId = "mp0000";  // money rate 3
    tBattleTemp& temp = *tBattleTemp::Instance();
    // 3 * 1.5 = 4.5, stored as 4: the fraction is cut off.
    temp.SetMoney(1, 1.5f);
    EXPECT_EQ(temp.mMoney[1], 4u);
    EXPECT_EQ(Session().mIslandMoney, 4);
    // Slot 0 becomes 3 * 2 = 6. Money() adds both slots, 6 + 4 = 10, and the session's island
    // money follows that sum.
    temp.SetMoney(0, 2.0f);
    EXPECT_EQ(temp.Money(), 10u);
    EXPECT_EQ(Session().mIslandMoney, 10);

    // Unknown map: rate 0, logged; a slot out of range changes nothing.
    Session().mMapId = "mp7777";
    // Setting a slot replaces its amount: slot 0 drops from 6 to 0 and only the 4 of slot 1
    // remains.
    temp.SetMoney(0, 2.0f);
    EXPECT_EQ(temp.Money(), 4u);
    EXPECT_TRUE(mLog.Contains("mp7777"));
    temp.SetMoney(2, 1.0f);
    EXPECT_EQ(temp.Money(), 4u);
}

TEST(MenuTemp, ChoicesAndMarks) {
    tMenuTemp temp;
    EXPECT_TRUE(temp.IsLastSelectByEventMap());
    EXPECT_EQ(temp.UseCardDeck(), -1);
    EXPECT_EQ(temp.UseShipDeck(), -1);
    // Deck numbers are held within 0 to 9, so 12 becomes 9 and -3 becomes 0. The -1 above means
    // that no deck has been chosen yet.
    temp.UseShipDeck(12);
    temp.UseCardDeck(-3);
    EXPECT_EQ(temp.UseShipDeck(), 9);
    EXPECT_EQ(temp.UseCardDeck(), 0);

    // Slot 9 reads what was stored in slot 6, and slot -1 writes slot 0: indexes outside the range
    // go to the nearest end. The getter returns the stored mask, not a plain yes or no.
    temp.SetGlobalMenuNew(6, 0x30);
    EXPECT_EQ(temp.IsGlobalMenuNew(9), 0x30u);
    temp.SetGlobalMenuNew(-1, 7);
    EXPECT_EQ(temp.IsGlobalMenuNew(0), 7u);

    // The digits of the id select the mark. 32 and 1023 lie just past a 32-bit word border and at
    // the end of the set; pt0000 must stay unmarked, which would fail if 32 or 1024 wrapped round
    // to 0.
    temp.SetLookBuildParts("pt0032", true);
    temp.SetLookBuildParts("pt1023", true);
    temp.SetLookBuildParts("pt1024", true);  // beyond the set: ignored
    EXPECT_TRUE(temp.IsLookBuildParts("pt0032"));
    EXPECT_TRUE(temp.IsLookBuildParts("pt1023"));
    EXPECT_FALSE(temp.IsLookBuildParts("pt1024"));
    EXPECT_FALSE(temp.IsLookBuildParts("pt0000"));
    temp.SetLookBuildParts("pt0032", false);
    EXPECT_FALSE(temp.IsLookBuildParts("pt0032"));

    temp.SetLastSelectMapType(false);
    // The arguments are masks, not bit numbers: 3 sets the bits of value 1 and 2, and taking 1
    // away leaves 2.
    temp.AddBattleBit(3);
    temp.SubBattleBit(1);
    EXPECT_TRUE(temp.IsOnBattleBit(2));
    EXPECT_FALSE(temp.IsOnBattleBit(1));
    temp.Clear();
    EXPECT_TRUE(temp.IsLastSelectByEventMap());
    EXPECT_EQ(temp.UseCardDeck(), -1);
    EXPECT_FALSE(temp.IsOnBattleBit(2));
}

TEST(TutorialTables, FirstMatchingRowOrNone) {
    EXPECT_EQ(tResultTutorialData::IsAppear("qu00012"), 15);
    EXPECT_EQ(tResultTutorialData::IsAppear("qu00001"), -1);
    EXPECT_EQ(tResultTutorialData::IsAppear(nullptr), -1);
    struct Case {
        const char* quest;
        int wave, turn, expected;
    };
    // The same quest gives 18 or 19 depending on the wave. Wave 256 has a low byte of 0 and must
    // not be matched as wave 0.
    for (const Case& c :
         {Case{"qu00000", 0, 1, 2}, Case{"qu00106", 2, 0, 19}, Case{"qu00106", 0, 0, 18},
          Case{"qu00002", 0, 1, -1}, Case{"qu80004", 0, 0, 17}, Case{"qu00000", 256, 0, -1}}) {
        SCOPED_TRACE(c.quest);
        EXPECT_EQ(tBattleTutorialData::IsAppear(c.quest, c.wave, c.turn), c.expected);
    }
}

}  // namespace
}  // namespace player_test
