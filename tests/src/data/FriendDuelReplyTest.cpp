// Other players from replies: friend lists and their lookups, the rival ring of the versus quests,
// enemy players of a quest, and the duel rivals, defence log, results and a rival's ship.
#include <gtest/gtest.h>

#include "support/PlayerDataTestFixture.h"

namespace player_test {
namespace {

using A = CNetworkAnalyzer;

std::string Ok(const std::string& blocks) {
    return R"({"statusHeader":{"dataStatus":"ok"},)" + blocks + "}";
}

TEST_F(PlayerDataTest, FriendBlocksFillTheirLists) {
    A::Analyze(Reply("duel_reply.json"));
    ASSERT_EQ(Friends().mFriendList.size(), 2u);
    EXPECT_EQ(Friends().mFriendList[1].mLoginElapsed, 90061u);
    EXPECT_EQ(Friends().mRequestList[0].mUserId, "u10");
    EXPECT_EQ(Friends().mSearchList[0].mUserId, "u11");
    EXPECT_EQ(Friends().mResponseStatus, 3);
    ASSERT_EQ(User().mLoginBonus.mFriendRewardList.size(), 1u);
    EXPECT_EQ(User().mLoginBonus.mFriendRewardList[0].mItemId, "it0002");
    EXPECT_EQ(User().mLoginBonus.mFriendRewardList[0].mNum, 2);

    // Friends first, then helpers; requests and search results are not looked at.
    tFriendListOne helper;
    helper.mUserId = "u1";
    helper.mName = "helper";
    Friends().mHelperList.push_back(helper);
    EXPECT_EQ(Friends().Find("u1")->mName, "友");
    EXPECT_EQ(Friends().Find("u10"), nullptr);
    EXPECT_EQ(Friends().Friend("u8"), &Friends().mFriendList[1]);

    A::Analyze(Ok(R"("fri":{"ct":0,"li":{"0":{"id":"u1"}}},"frwd":{})"));
    EXPECT_TRUE(Friends().mFriendList.empty());
    EXPECT_TRUE(User().mLoginBonus.mFriendRewardList.empty());
}

TEST_F(PlayerDataTest, RivalListsRotateThroughThreeSlots) {
    for (const char* quest : {"qu00036", "qu00037", "qu00038", "qu00039"}) {
        A::Analyze(Ok(std::string(R"("qrv":{"ct":1,"li":{"0":{"id":"r-)") + quest + R"("}},"que":")" + quest +
                      R"("})"));
    }
    // Slots 1, 2, 0 filled in turn, then slot 1 again.
    EXPECT_EQ(Friends().mRivalIndex, 1);
    EXPECT_EQ(Friends().mRival[0].mQuestId, "qu00038");
    EXPECT_EQ(Friends().mRival[1].mQuestId, "qu00039");
    EXPECT_EQ(Friends().mRival[2].mQuestId, "qu00037");
    EXPECT_EQ(Friends().mRival[1].mRivalList[0].mUserId, "r-qu00039");
    EXPECT_EQ(Friends().RaivalList("qu00037"), &Friends().mRival[2]);
    EXPECT_EQ(Friends().RaivalList("qu00036"), nullptr);

    // The search order from each index, shown with one key in every slot.
    struct Case {
        int index;
        int first;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
        for (tRivalListData& slot : Friends().mRival) slot.mQuestId = "qu";
        Friends().mRivalIndex = c.index;
        EXPECT_EQ(Friends().RaivalList("qu"), &Friends().mRival[c.first]);
        Friends().mRival[c.first].mQuestId.clear();
        EXPECT_EQ(Friends().RaivalList("qu"), &Friends().mRival[(c.first + 2) % 3]) << c.index;
    }
    // Only GetRivalList matches an empty key.
    Friends().ClearRaivalData();
    EXPECT_EQ(Friends().GetRivalList(""), &Friends().mRival[0]);
    EXPECT_EQ(Friends().RaivalList(""), nullptr);
    EXPECT_EQ(Friends().GetRivalList(nullptr), nullptr);
}

TEST_F(PlayerDataTest, EnemyPlayersOfAQuest) {
    Session().mPCEnemyList.emplace_back();
    A::Analyze(Reply("duel_reply.json"));
    ASSERT_EQ(Session().mPCEnemyList.size(), 2u);
    const tQuestPCEnemy& enemy = Session().mPCEnemyList[0];
    EXPECT_EQ(enemy.mName, "敵");
    EXPECT_EQ(enemy.mLevel, 44);
    EXPECT_EQ(enemy.mShipBaseId, "bd0002");
    // Six cards listed: five read, a warning for the rest; each card sits at its own slot.
    EXPECT_EQ(enemy.mCardList[4].mCardId, "cd0005");
    EXPECT_TRUE(mLog.Contains("more than 5 cards"));
    EXPECT_EQ(enemy.mCardList[0].mPassiveLevel, 3);
    EXPECT_EQ(enemy.mCardList[3].mSerial, 3);
    EXPECT_EQ(enemy.mCardList[3].mServerDeck, (std::array<int32_t, 5>{3, 3, 3, 3, 3}));
    ASSERT_EQ(enemy.mShip.mShipList.size(), 1u);
    EXPECT_EQ(enemy.mShip.mShipList[0].mPartsList[0].mPartsId, "pt0002");

    // Without "ca": five default cards.
    const tQuestPCEnemy& bare = Session().mPCEnemyList[1];
    for (const tUserCardOne& card : bare.mCardList) EXPECT_EQ(card.mCardId, "no entry");
    EXPECT_EQ(bare.mShipBaseId, "");  // "sb" missing reads as empty text
}

TEST_F(PlayerDataTest, DuelListsAndMarks) {
    Duel().mResultList.push_back({0, "earlier", 1, false, 0});
    A::Analyze(Reply("duel_reply.json"));
    const tDuelRivalListData& duel = Duel();
    ASSERT_EQ(duel.mAttackList.size(), 4u);
    struct Mark {
        bool scouted, attacked;
    };
    const Mark marks[] = {{false, false}, {true, false}, {true, true}, {false, false}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(duel.mAttackList[i].mIsScouted, marks[i].scouted);
        EXPECT_EQ(duel.mAttackList[i].mIsAttacked, marks[i].attacked);
    }
    EXPECT_EQ(duel.mAttackList[0].mKp, 120);
    EXPECT_EQ(duel.mAttackList[0].mFriend.mLeaderCardId, "cd0001");
    EXPECT_EQ(duel.mAttackList[0].mWinNum, 3);

    ASSERT_EQ(duel.mDefenceList.size(), 2u);
    EXPECT_EQ(duel.mDefenceList[0].mTime, 1767225600);
    EXPECT_TRUE(duel.mDefenceList[0].mIsDefenceSuccess);
    EXPECT_TRUE(duel.mDefenceList[0].mIsAttacked);
    EXPECT_EQ(duel.mDefenceList[1].mLostKp, 12);
    EXPECT_TRUE(duel.mIsDefListLoaded);

    // Results append.
    ASSERT_EQ(duel.mResultList.size(), 2u);
    EXPECT_EQ(duel.mResultList[1].mValue, 20);
    A::Analyze(Ok(R"("pvr":{"0":{"id":"it0002","nu":1}},"pvh":{"ct":0,"li":{"0":{"id":"u2"}}})"));
    EXPECT_EQ(duel.mResultList.size(), 3u);
    EXPECT_TRUE(duel.mDefenceList.empty());
    EXPECT_TRUE(duel.mIsDefListLoaded);

    Duel().ClearList();
    EXPECT_TRUE(duel.mAttackList.empty());
    EXPECT_TRUE(duel.mResultList.empty());
    EXPECT_FALSE(duel.mIsDefListLoaded);
    EXPECT_TRUE(duel.IsNeedNewDefList());
    EXPECT_TRUE(duel.IsAllAttacked());
}

TEST_F(PlayerDataTest, TargetIsFoundInTheListItsTimeSelects) {
    A::Analyze(Reply("duel_reply.json"));
    tDuelRivalListData& duel = Duel();
    duel.mTargetId = "u2";
    duel.mTargetTime = 0;
    EXPECT_EQ(duel.FindTarget(), &duel.mAttackList[1]);
    duel.ScoutSuccess();
    duel.AttackSuccess();
    EXPECT_TRUE(duel.mAttackList[1].mIsAttacked);
    EXPECT_TRUE(duel.mDefenceList[0].mIsAttacked);  // set by "rv", untouched

    duel.mTargetTime = 1767229200;  // u9's time, not u2's
    EXPECT_EQ(duel.FindTarget(), nullptr);
    duel.mTargetId = "u9";
    EXPECT_EQ(duel.FindTarget(), &duel.mDefenceList[1]);
    duel.AttackSuccess();
    EXPECT_TRUE(duel.mDefenceList[1].mIsAttacked);
    EXPECT_FALSE(duel.IsAllAttacked());
}

TEST_F(PlayerDataTest, RivalShipIsCompletedInPlace) {
    A::Analyze(Reply("duel_reply.json"));  // "pve" runs after "pvl" and "pvh"
    const tQuestPCEnemy& enemy = Duel().mAttackList[1].mEnemy;
    EXPECT_EQ(enemy.mShipBaseId, "bd0002");
    EXPECT_FLOAT_EQ(enemy.mShipParamRate, 1.5f);
    EXPECT_EQ(enemy.mCardList[0].mCardId, "cd0007");
    EXPECT_EQ(enemy.mCardList[1].mCardId, "no entry");
    EXPECT_EQ(enemy.mUserId, "u2");
    EXPECT_EQ(enemy.mName, "二");
    EXPECT_EQ(enemy.mLevel, 20);
    // "lt" 0 looked only in the attack list.
    EXPECT_EQ(Duel().mDefenceList[0].mEnemy.mShipBaseId, "bd0000");

    // A second look replaces the decks rather than stacking them.
    const std::string again = Ok(R"("pve":{"id":"u2","sh":{"0":{"sl":0,"pc":0},"1":{"sl":1,"pc":0}}})");
    A::Analyze(again);
    A::Analyze(again);
    EXPECT_EQ(enemy.mShip.mShipList.size(), 2u);

    // The defence entry of that time; an unknown rival changes nothing.
    A::Analyze(Ok(R"("pve":{"id":"u2","lt":"1767225600","sb":"bd0009"})"));
    EXPECT_EQ(Duel().mDefenceList[0].mEnemy.mShipBaseId, "bd0009");
    EXPECT_EQ(Duel().mDefenceList[0].mEnemy.mLevel, 21);
    A::Analyze(Ok(R"("pve":{"id":"u404","sb":"bd0001"})"));
    for (const tDuelRivalListOne& rival : Duel().mAttackList) EXPECT_NE(rival.mEnemy.mShipBaseId, "bd0001");
}

}  // namespace
}  // namespace player_test
