// The quest side of the player data from replies: the map progress with its flags and the maps the
// master data opens to everybody, the key time, and the quest session's start, end and rewards.
#include <gtest/gtest.h>

#include "support/PlayerDataTestFixture.h"

namespace player_test {
namespace {

using A = CNetworkAnalyzer;

std::vector<std::string> MapIds(const std::vector<tMapListOne>& list) {
    std::vector<std::string> ids;
    for (const tMapListOne& map : list) ids.push_back(map.mMapId);
    return ids;
}

TEST_F(PlayerDataTest, QuestBlockBuildsTheMapProgress) {
    A::Analyze(Reply("quest_reply.json"));
    const tMapListData& maps = Maps();

    EXPECT_EQ(MapIds(maps.mStoryMapList), (std::vector<std::string>{"mp0001"}));
    // Server maps first (any non-zero type is an event map), then the auto-open ones in table order.
    EXPECT_EQ(MapIds(maps.mEventMapList), (std::vector<std::string>{"mp0100", "mp0106", "mp0101", "mp0105"}));
    EXPECT_EQ(maps.mQuestClearList, (std::vector<std::string>{"qu00001", "qu00003", "qu00109"}));
    EXPECT_TRUE(mLog.Contains("mp9999"));

    const tMapListOne* story = maps.FindMap("mp0001");
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->mBossHaveNum, 2);
    EXPECT_EQ(story->mKeyUseTime, 1767225600u);
    EXPECT_TRUE(story->mIsNew);
    EXPECT_FALSE(story->mIsComplete);
    // Slot 1 is closed; slot 2 is still read.
    ASSERT_EQ(story->mQuestList.size(), 2u);
    const tQuestOne& first = story->mQuestList[0];
    EXPECT_EQ(first.mQuestId, "qu00001");
    EXPECT_TRUE(first.mIsNew);
    EXPECT_FALSE(first.mIsAllClear);
    ASSERT_EQ(first.mRankList.size(), 3u);
    const bool cleared[] = {true, false, false}, fresh[] = {false, false, true},
               star[] = {true, false, false};
    for (uint32_t j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(first.mRankList[j].mRank, j);
        EXPECT_EQ(first.mRankList[j].mIsClear, cleared[j]);
        EXPECT_EQ(first.mRankList[j].mIsNew, fresh[j]);
        EXPECT_EQ(first.mRankList[j].mIsStarComplete, star[j]);
    }
    // Open rank 3 under a master maximum of 4, all cleared and starred.
    const tQuestOne& third = story->mQuestList[1];
    EXPECT_EQ(third.mQuestId, "qu00003");
    EXPECT_TRUE(third.mIsAllClear);
    EXPECT_FALSE(third.mIsNew);
    ASSERT_EQ(third.mRankList.size(), 4u);
    EXPECT_TRUE(third.mRankList[3].mIsStarComplete);

    // Cleared -1: every rank uncleared, not in the cleared list.
    const tMapListOne* event = maps.FindMap("mp0100");
    ASSERT_NE(event, nullptr);
    ASSERT_EQ(event->mQuestList.size(), 1u);
    EXPECT_FALSE(event->mQuestList[0].mIsAllClear);
    EXPECT_FALSE(event->mIsComplete);
    EXPECT_FALSE(event->mIsNew);
    EXPECT_FALSE(maps.IsClearMap("qu00100"));

    // A huge open rank against a huge master maximum is cut to 32 ranks, with a warning; all bits of
    // a -1 new mask read as set, but none beyond bit 31.
    const tQuestOne* keyed = maps.FindQuest("mp0106", "qu00109");
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(keyed->mRankList.size(), 32u);
    EXPECT_TRUE(keyed->mRankList.back().mIsNew);
    EXPECT_TRUE(mLog.Contains("top rank"));

    EXPECT_EQ(maps.FindQuestRank("mp0001", "qu00001", 2), &first.mRankList[2]);
    EXPECT_EQ(maps.FindQuestRank("mp0001", "qu00001", 3), nullptr);
    EXPECT_EQ(maps.FindQuestRank("mp0001", "qu00002", 0), nullptr);
    EXPECT_TRUE(maps.IsExistNewMap(0));
}

TEST_F(PlayerDataTest, MapsOpenToEverybodyAreAddedAsNew) {
    A::Analyze(R"({"statusHeader":{"dataStatus":"ok"},"quest":{}})");
    const tMapListData& maps = Maps();
    EXPECT_TRUE(maps.mStoryMapList.empty());
    EXPECT_EQ(MapIds(maps.mEventMapList), (std::vector<std::string>{"mp0100", "mp0101", "mp0105", "mp0106"}));

    // Unranked: one quest with one rank, whatever the master lists.
    const tMapListOne& unranked = maps.mEventMapList[0];
    EXPECT_TRUE(unranked.mIsNew);
    EXPECT_FALSE(unranked.mIsComplete);
    ASSERT_EQ(unranked.mQuestList.size(), 1u);
    EXPECT_EQ(unranked.mQuestList[0].mRankList.size(), 1u);
    // Ranked: slots up to the first empty one, ranks 0..maximum, all new and open.
    const tMapListOne& weekday = maps.mEventMapList[1];
    ASSERT_EQ(weekday.mQuestList.size(), 1u);
    ASSERT_EQ(weekday.mQuestList[0].mRankList.size(), 2u);
    EXPECT_TRUE(weekday.mQuestList[0].mRankList[1].mIsNew);
    EXPECT_FALSE(weekday.mQuestList[0].mRankList[1].mIsClear);
    // Unranked with an empty slot 0: no quest, still added.
    EXPECT_TRUE(maps.mEventMapList[2].mQuestList.empty());
    // A hostile master maximum stays bounded.
    EXPECT_EQ(maps.mEventMapList[3].mQuestList[0].mRankList.size(), 32u);
}

TEST_F(PlayerDataTest, QuestBlockReplacesTheListsAndKeepsTheScreenFields) {
    Maps().mUseKeyMapId = "mp0106";
    Maps().mFirstClearNum = 4;
    A::Analyze(Reply("quest_reply.json"));
    A::Analyze(R"({"statusHeader":{"dataStatus":"ok"},"quest":{"a":{"mp":"mp0000","o0":0,"c0":-1}}})");
    EXPECT_EQ(MapIds(Maps().mStoryMapList), (std::vector<std::string>{"mp0000"}));
    EXPECT_TRUE(Maps().mQuestClearList.empty());
    EXPECT_EQ(Maps().mUseKeyMapId, "mp0106");
    EXPECT_EQ(Maps().mFirstClearQuestId, "qu00001");  // from the first reply's "qend"
}

TEST_F(PlayerDataTest, FindMapPrefersTheEventList) {
    tMapListOne a, b;
    a.mMapId = b.mMapId = "mp0005";
    b.mBossClear = 1;
    Maps().mStoryMapList.push_back(a);
    Maps().mEventMapList.push_back(b);
    EXPECT_EQ(Maps().FindMap("mp0005")->mBossClear, 1);
    EXPECT_EQ(Maps().FindMap("mp00"), nullptr);
}

TEST_F(PlayerDataTest, KeyKeepsAMapOpenForItsConstant) {
    const tMapParam* keyed = mMaster.pMap("mp0106");  // key it0011, open for 600 s
    const tMapParam* free = mMaster.pMap("mp0001");
    tMapListOne map;
    map.mKeyUseTime = 1000;
    EXPECT_TRUE(map.IsOpenKeyTime(free, 999999));
    EXPECT_FALSE(map.IsOpenKeyTime(nullptr, 0));
    EXPECT_TRUE(map.IsOpenKeyTime(keyed, 1600));
    EXPECT_FALSE(map.IsOpenKeyTime(keyed, 1601));

    // A key without its constant counts as expired, logged.
    LoadTable(eMasterTable::kConst, R"([{"name":"it0011","value":0}])");
    EXPECT_FALSE(map.IsOpenKeyTime(keyed, 0));
    EXPECT_TRUE(mLog.Contains("it0011"));
}

TEST_F(PlayerDataTest, QuestStartEndAndRewardsFillTheSession) {
    Session().mMapId = "mp0001";
    Session().mQuestId = "qu00001";
    Session().mRank = 2;
    Session().mHelperId = "u100";
    Session().mRewardList.push_back({9, "stale", 1, false, 0});
    A::Analyze(Reply("quest_reply.json"));
    const tQuestGameData& s = Session();

    // The start resets (the stale reward goes) before the rewards are appended.
    EXPECT_EQ(s.mMapId, "mp0001");
    EXPECT_EQ(s.mRank, 2);
    EXPECT_EQ(s.mHelperId, "u100");
    EXPECT_EQ(s.mEnemyBoxNum, (std::array<int32_t, 8>{1, 0, 0, 2, 0, 0, 0, 5}));
    EXPECT_EQ(s.mIslandNum, 3);
    EXPECT_EQ(s.mIslandBox[0], (std::array<int32_t, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(s.mIslandBox[1], (std::array<int32_t, 10>{11, 0, 0, 0, 0, 0, 0, 0, 0, 20}));
    EXPECT_TRUE(mLog.Contains("3 islands"));

    EXPECT_EQ(s.mGainMoney, 500);
    EXPECT_EQ(s.mGainExp, 120);
    EXPECT_EQ(s.mStarReward.mRewardId, "it0002");
    EXPECT_EQ(s.mStarReward.mKind, 2);
    EXPECT_EQ(s.mStarReward.mNum, 3);
    EXPECT_EQ(s.mHpReward.mRewardId, "it0001");
    EXPECT_EQ(s.mHpReward.mNum, 100);
    EXPECT_EQ(s.mNewMapId, "mp0002");
    EXPECT_EQ(User().mShip.mNewShipOpenId, "bd0002");
    EXPECT_EQ(Maps().mFirstClearNum, 1);

    ASSERT_EQ(s.mRewardList.size(), 2u);
    EXPECT_EQ(s.mRewardList[0].mRewardId, "cd0005");
    EXPECT_TRUE(s.mRewardList[0].mIsNew);
    EXPECT_EQ(s.mRewardList[1].mNum, 300);

    // A later end without a star reward keeps it; rewards accumulate until the next start.
    A::Analyze(R"({"statusHeader":{"dataStatus":"ok"},"qend":{"lid":"","mo":1},
                   "reward":{"0":{"ic":3,"id":"it0009","nu":1}}})");
    EXPECT_EQ(s.mStarReward.mRewardId, "it0002");
    EXPECT_EQ(s.mGainMoney, 1);
    EXPECT_EQ(s.mRewardList.size(), 3u);

    // A start without islands reads no island rows, even when they are there.
    A::Analyze(R"({"statusHeader":{"dataStatus":"ok"},"qsta":{"tc":0,"tl":{"ic0":{"p0":7}}}})");
    EXPECT_EQ(s.mIslandBox[0][0], 0);
    EXPECT_TRUE(s.mRewardList.empty());
    EXPECT_TRUE(s.mStarReward.mRewardId.empty());
}

TEST_F(PlayerDataTest, HelperBlocksAndHelperReward) {
    Friends().mRookieList.push_back({});
    A::Analyze(Reply("quest_reply.json"));
    // "ct" only gates the reading: one counted, three read; "ct" 0 empties the list.
    ASSERT_EQ(Friends().mHelperList.size(), 3u);
    const tFriendListOne& helper = Friends().mHelperList[0];
    EXPECT_EQ(helper.mName, "ヘルパー");
    EXPECT_EQ(helper.mLeaderCardLevel, 40);
    EXPECT_EQ(helper.mLoginElapsed, 4000000000u);
    EXPECT_EQ(helper.mVsWinNum, 5u);
    EXPECT_TRUE(Friends().mRookieList.empty());

    EXPECT_EQ(User().mStatus.mHelperCount, 4);
    EXPECT_EQ(User().mStatus.mHelperCoin, 40);
    EXPECT_EQ(User().mStatus.mCounterItemId, "it0002");
    EXPECT_EQ(User().mStatus.mCounterItemNum, 6);
}

}  // namespace
}  // namespace player_test
