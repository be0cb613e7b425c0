// The reply parser against reply fixtures: a reply with every player block in shuffled order, the
// status header's codes, replies that must not count as success, and hostile shapes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "data/CCJson.h"
#include "support/ReplyTestFixture.h"

namespace reply_test {
namespace {

using A = CNetworkAnalyzer;

// The expected values come from player_reply.json, so the fixture and these checks have to change
// together. mIsNewUid is raised before the reply so that the later EXPECT_FALSE shows the reply
// lowering it; a flag that began as false would prove nothing.
TEST_F(ReplyTest, OneReplyFillsEveryRecord) {
    User().mStatus.mIsNewUid = true;
    A::Analyze(Fixture("player_reply.json"));

    // The status block counts as "ok" although it carries an error code; "ask", earlier in the text
    // than the status block, is read after it, so its id survives the status block's reset.
    EXPECT_EQ(Response().mErrorCode, 0);
    EXPECT_EQ(Response().mErrorMessage, "");
    EXPECT_EQ(Response().mAskId, "ask-77");

    const tUserStatus& s = User().mStatus;
    EXPECT_EQ(s.mId, "10000001");
    EXPECT_EQ(s.mName, "キャプテン");
    EXPECT_EQ(s.mLevel, 12);
    EXPECT_EQ(s.mExp, 4500);
    EXPECT_EQ(s.mAp, 30);
    EXPECT_EQ(s.mApMax, 45);
    EXPECT_EQ(s.mApTime, 1767229000u);
    EXPECT_EQ(s.mCardMax, 100);
    EXPECT_EQ(s.mCardNum, 2);
    EXPECT_EQ(s.mFriendNum, 3);
    EXPECT_EQ(s.mCardDeckNo, 1);
    EXPECT_EQ(s.mShipDeckNo, 2);
    EXPECT_EQ(s.mMoney, 98765);
    EXPECT_EQ(s.mFriendPoint, 120);
    EXPECT_EQ(s.mShipBaseId, "bd0002");
    EXPECT_EQ(s.mLastLoginTime, 1767228000u);
    EXPECT_EQ(s.mBp, 4);
    EXPECT_EQ(s.mBpTime, 1767228500u);
    EXPECT_EQ(s.mKp, 150);
    EXPECT_EQ(s.mKpReach, 300);
    EXPECT_EQ(s.mDefenseTime, 1767227000u);
    EXPECT_EQ(s.mKpTime, 1767225600u);
    EXPECT_EQ(s.mWinCount, 3);
    EXPECT_EQ(s.mPvpWin, 5u);
    EXPECT_EQ(s.mPvpBattle, 8u);
    EXPECT_EQ(s.mRivalListTime, 1767220000u);
    EXPECT_EQ(s.mKpReachNext, 310);
    EXPECT_FLOAT_EQ(s.mShipParamRate, 1.25f);
    EXPECT_EQ(User().mSNS.mTwitterTime, 1767100000u);
    EXPECT_EQ(User().mSNS.mFacebookTime, 1767200000u);
    // The same id is kept twice in different forms, as text in the status record and as a number
    // in the save data.
    EXPECT_EQ(mSave.Data().GetUserId(), 10000001);
    EXPECT_FALSE(s.mIsNewUid);
    EXPECT_TRUE(s.mIsTutorial);
    EXPECT_EQ(s.mTransferCode, "ABCD1234");
    EXPECT_EQ(s.mTransferLimitTime, 1767300000u);
    EXPECT_EQ(s.mTransferName, "Other");
    EXPECT_EQ(s.mPurchaseCheck, 2);
    EXPECT_EQ(s.mServerResourceVersion, 7);
    EXPECT_EQ(s.mNoticeText, "お知らせ");
    EXPECT_TRUE(s.mIsNoticePending);
    EXPECT_EQ(User().mSNS.mShareStatus, 1);
    EXPECT_EQ(User().mSNS.mPrepareToken, "tok-1");
    // A fresh CSystemData knows the stored id only after Read(), so this checks what was written
    // and not what the parser still holds in memory. A failed read ends the test, because the
    // comparison after it would say nothing.
    CSystemData reread;
    ASSERT_TRUE(reread.Read()) << "the network id is written at once";
    EXPECT_EQ(reread.Data().NetworkId(), "netid-0001");

    const auto& cards = User().mCard.mCardList;
    // A wrong size ends the test here, because the indexed checks below would read past the end of
    // a shorter list. The other lists indexed in this test are guarded in the same way.
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].mSerial, 11);
    EXPECT_EQ(cards[0].mCardId, "cd0005");
    EXPECT_EQ(cards[0].mLevel, 20);
    EXPECT_EQ(cards[0].mExp, 3000);
    EXPECT_EQ(cards[0].mSkillLevel, 2);
    EXPECT_EQ(cards[0].mPassiveLevel, 1);
    EXPECT_TRUE(cards[0].mIsLock);
    EXPECT_FALSE(cards[0].mIsNew);
    EXPECT_EQ(cards[0].mGetTime, 1767225600u);
    EXPECT_EQ(cards[0].mServerDeck, (std::array<int32_t, 5>{0, -1, -1, 2, -1}));
    // Entries 5 to 9 start as a copy of 0 to 4 and give way where the card names them itself. Card
    // 0 simply repeats its five server values. Card 1 has 4 at index 2 but 3 at index 7, the mark
    // of a seventh deck sent on its own.
    EXPECT_EQ(cards[0].mDeckPos, (std::array<int32_t, 10>{0, -1, -1, 2, -1, 0, -1, -1, 2, -1}));
    EXPECT_EQ(cards[1].mDeckPos, (std::array<int32_t, 10>{1, 0, 4, -1, -1, 1, 0, 3, -1, -1}));
    EXPECT_EQ(cards[1].mPassiveLevel, 3);

    EXPECT_EQ(User().mGacha.mTicketNum, 4);
    ASSERT_EQ(User().mGacha.mRewardList.size(), 2u);
    EXPECT_EQ(User().mGacha.mRewardList[0].mKind, 1);
    EXPECT_EQ(User().mGacha.mRewardList[0].mRewardId, "cd0009");
    EXPECT_TRUE(User().mGacha.mRewardList[0].mIsNew);
    EXPECT_EQ(User().mGacha.mRewardList[1].mNum, 3);
    EXPECT_FALSE(User().mGacha.mRewardList[1].mIsNew);
    ASSERT_EQ(User().mComposite.mSellRewardList.size(), 2u);
    EXPECT_EQ(User().mComposite.mSellRewardList[1].mItemId, "it0005");
    EXPECT_EQ(User().mComposite.mSellRewardList[1].mNum, 2);
    EXPECT_EQ(User().mComposite.mPowerUpResult, 2);
    // 4294967295 is 2^32 - 1, a word with its 32 bits set. getInt could not deliver it, as it caps
    // numbers at INT32_MAX and reads text as 0; the flag words need the unsigned getter.
    EXPECT_EQ(User().mLibrary.mFlag[0], 4294967295u);
    EXPECT_EQ(User().mLibrary.mFlag[1], 1u);
    EXPECT_EQ(User().mLibrary.mFlag[2], 0u);

    const auto& ships = User().mShip.mShipList;
    ASSERT_EQ(ships.size(), 2u);
    EXPECT_EQ(ships[0].mDeckNo, 0);
    ASSERT_EQ(ships[0].mPartsList.size(), 2u);
    EXPECT_EQ(ships[0].mPartsList[0].mPartsId, "pt0001");
    EXPECT_FLOAT_EQ(ships[0].mPartsList[0].mX, 1.5f);
    EXPECT_FLOAT_EQ(ships[0].mPartsList[0].mY, -2.25f);
    EXPECT_TRUE(ships[0].mPartsList[0].mFlag);
    EXPECT_FALSE(ships[0].mPartsList[1].mFlag);
    // The list is packed: the second ship belongs to deck 2 and deck 1 has no ship. Code that
    // looks for a deck has to compare mDeckNo and must not use the deck number as an index.
    EXPECT_EQ(ships[1].mDeckNo, 2);
    EXPECT_TRUE(ships[1].mPartsList.empty());
    // Culc hands its results back through the three pointers. None of the expected values is 0, so
    // an output it left untouched would show as a mismatch.
    int32_t hp = 0, hard = 0, element = 0;
    User().mShip.Culc(0, &hp, &hard, &element);
    EXPECT_EQ(hp, 300);
    EXPECT_EQ(hard, 17);
    EXPECT_EQ(element, 1 + 5) << "two parts of element 1 reach the threshold 2 of bd0002";

    ASSERT_EQ(User().mOrder.mOrderList.size(), 2u);
    EXPECT_EQ(User().mOrder.mOrderList[0].mPartsId, "pt0003");
    EXPECT_EQ(User().mOrder.mOrderList[1].mFinishTime, 1767240000u);
    ASSERT_EQ(User().mPartsList.size(), 3u) << "pt0000 has no master row";
    EXPECT_EQ(User().mPartsList[0].mPartsId, "pt0001");
    EXPECT_EQ(User().mPartsList[1].mPartsId, "pt0002");
    EXPECT_EQ(User().mPartsList[2].mPartsId, "pt0032");
    EXPECT_TRUE(User().mPartsLibrary.IsOn(32));
    // The part dropped for want of a master row has to leave a trace in the log, or data that is
    // out of step with the server would go unnoticed.
    EXPECT_TRUE(mLog.Contains("no master row"));

    EXPECT_EQ(User().GetGem(), 15);
    EXPECT_EQ(User().mItem.GetSilvercoinNum(), 250);
    EXPECT_EQ(User().mItem.ItemNum("it0101"), 2);
    ASSERT_EQ(User().mBuyCountList.size(), 2u);
    EXPECT_EQ(User().mBuyCountList[0].mGoodsId, "gd0004");
    EXPECT_EQ(User().mBuyCountList[0].mNum, 3);
    const auto& levels = User().mQuestGame.mLvUpRewardList;
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].mLevel, 13);
    EXPECT_EQ(levels[0].mItemId, "it0002");
    EXPECT_EQ(levels[1].mNum, 100);

    ASSERT_EQ(User().mLoginBonus.mBonusList.size(), 1u);
    EXPECT_EQ(User().mLoginBonus.mBonusList[0].mDay, 3);
    const tUserLoginBonusList& calendars = User().mLoginBonusList;
    // mDays and mBonusList share their index: calendar 0 stands at day 3 with three bonuses,
    // calendar 1 at day 20 with a single one. The day is therefore no measure of the list's
    // length.
    EXPECT_EQ(calendars.mDays, (std::array<int32_t, 2>{3, 20}));
    ASSERT_EQ(calendars.mBonusList[0].size(), 3u);
    EXPECT_EQ(calendars.mBonusList[0][2].mBonusId, "it0003");
    ASSERT_EQ(calendars.mBonusList[1].size(), 1u);
    EXPECT_EQ(calendars.mBonusList[1][0].mBonusId, "cd0010");
    ASSERT_EQ(User().mPresentList.size(), 2u);
    EXPECT_EQ(User().mPresentList[0].mPresentId, "pr01");
    EXPECT_EQ(User().mPresentList[0].mText, "おめでとう");
    EXPECT_EQ(User().mPresentList[0].mTime, 1767000000u);
    EXPECT_EQ(User().mPresentList[0].mItemId, "it0002");
    EXPECT_EQ(User().mPresentList[0].mNum, 5);
    EXPECT_EQ(User().mPresentResultCount, 2);
    EXPECT_EQ(User().mPresentResultList, (std::vector<std::string>{"ジェム×5", "金貨×100"}));
    const auto& trades = User().mMedel.mMedelList;
    ASSERT_EQ(trades.size(), 2u) << "\"l1\" is missing";
    EXPECT_EQ(trades[0].mTradeType, "parts") << "trades in index order, not text order";
    EXPECT_EQ(trades[1].mTradeItemId, "cd0005");
    EXPECT_EQ(User().mMedel.mResult.mExchangeNum, 3);
    // The count found by these three texts is 2, while the result of the last exchange above says
    // 3. They are separate numbers, and one cannot stand in for the other.
    EXPECT_EQ(User().mMedel.getExchange("me0001", "chara", "cd0005"), 2);
}

// Each row is wrapped into a reply that holds just the status block. "ok" wins over whatever
// stands beside it, so 1013 becomes 0 and "x" is dropped. Otherwise the sent code passes through,
// except that 500 and a missing code both become -1. A message that was not sent reads as an empty
// text.
TEST_F(ReplyTest, StatusHeaderCodes) {
    struct Case {
        const char* header;
        int32_t code;
        // The expected text is the server's own, with [BR] still in it. Analyze leaves the marker
        // alone; CreateErrorMessage turns it into a line break when the text is made ready to
        // show.
        const char* message;
    };
    const Case cases[] = {
        {R"({"dataStatus":"ok","errorCode":1013,"errorMessage":"x"})", 0, ""},
        {R"({"dataStatus":"ng","errorCode":500,"errorMessage":"internal"})", -1, "internal"},
        {R"({"dataStatus":"ng","errorCode":501})", 501, ""},
        {R"({"dataStatus":"ng","errorCode":1013,"errorMessage":"retry[BR]later"})", 1013, "retry[BR]later"},
        // A failure without a code of its own must not pass as success.
        {R"({"dataStatus":"ng"})", -1, ""},
        {R"({"errorCode":1000})", 1000, ""},
    };
    for (const Case& c : cases) {
        // A leftover id is planted before each round, so an empty one afterwards shows that the
        // status block reset it. The replies here carry no "ask" block that could fill it again.
        Response().mAskId = "old";
        A::Analyze(std::string(R"({"statusHeader":)") + c.header + "}");
        EXPECT_EQ(Response().mErrorCode, c.code) << c.header;
        EXPECT_EQ(Response().mErrorMessage, c.message) << c.header;
        EXPECT_EQ(Response().mAskId, "") << c.header;
    }
}

// An error code does not hold back the other blocks: version 9 and the ask id arrive although the
// code is 1000. A caller must not take an error as proof that the player records are unchanged.
TEST_F(ReplyTest, AServerErrorStillAppliesItsBlocks) {
    A::Analyze(R"({"statusHeader":{"dataStatus":"ng","errorCode":1000},"ver":{"rv":9},"ask":{"id":"a1"}})");
    EXPECT_EQ(Response().mErrorCode, 1000);
    EXPECT_EQ(User().mStatus.mServerResourceVersion, 9);
    EXPECT_EQ(Response().mAskId, "a1");
    // The next good reply clears the error and the ask id.
    A::Analyze(R"({"statusHeader":{"dataStatus":"ok"}})");
    EXPECT_FALSE(Response().IsError());
    EXPECT_EQ(Response().mAskId, "");
}

// After a successful reply, a reply that is not usable must read as code -1, not as the old success.
TEST_F(ReplyTest, UnusableRepliesNeverReadAsSuccess) {
    const std::string good = Fixture("player_reply.json");
    const char* unusable[] = {
        "",
        "<html>busy</html>",
        R"({"statusHeader":{"dataStatus":"ok"},"status":{"id":"1)",  // truncated
        R"([{"statusHeader":{"dataStatus":"ok"}}])",                 // not an object
        R"({"ver":{"rv":3}})",                                       // no status block
        R"({"statusHeader":"ok"})",                                  // status block of the wrong type
    };
    for (const char* text : unusable) {
        // Each round begins with a successful reply to bring the code back to 0. Without it, the
        // -1 left by the round before would satisfy the check even if the next text were ignored.
        A::Analyze(good);
        ASSERT_EQ(Response().mErrorCode, 0);
        A::Analyze(text);
        // The same -1 covers quite different failures: empty text, HTML, cut-off JSON, a root that
        // is a list, and a status block that is absent or no object.
        EXPECT_EQ(Response().mErrorCode, -1) << text;
        EXPECT_TRUE(Response().IsError()) << text;
    }
    // What did not parse applied nothing.
    EXPECT_EQ(User().mStatus.mId, "10000001");
    EXPECT_EQ(User().mCard.mCardList.size(), 2u);
}

// An absent block is not an empty one. The second reply has no "card", "item" or "medal" block, so
// those lists keep the fixture's entries, whereas a "card" block with nothing in it would clear
// the card list.
TEST_F(ReplyTest, AbsentBlocksLeaveTheirRecords) {
    A::Analyze(Fixture("player_reply.json"));
    // These are copies and not references, because the second Analyze works on the same records
    // and the comparison needs their earlier state.
    const std::vector<tUserCardOne> cards = User().mCard.mCardList;
    const tUserStatus status = User().mStatus;
    // The first reply raised this flag; it is lowered here to see that the repeated text does not
    // raise it again. The copy in status still holds true, so IsDifference must not count this
    // flag for the check below to pass.
    User().mStatus.mIsNoticePending = false;
    A::Analyze(R"({"statusHeader":{"dataStatus":"ok"},"info":{"tx":"お知らせ"},"prepareToken":""})");
    EXPECT_FALSE(status.IsDifference(User().mStatus));
    EXPECT_EQ(User().mCard.mCardList.size(), cards.size());
    EXPECT_EQ(User().mItem.mItemList.size(), 4u);
    EXPECT_EQ(User().mMedel.mMedelList.size(), 2u);
    EXPECT_FALSE(User().mStatus.mIsNoticePending) << "the same notice text is not news";
    EXPECT_EQ(User().mSNS.mPrepareToken, "tok-1") << "an empty token keeps the stored one";
}

// Blocks whose counts say nothing is there empty their lists whatever else they carry.
TEST_F(ReplyTest, ZeroCountsEmptyTheirLists) {
    // The lists are filled first, so that finding them empty afterwards is the work of the second
    // reply.
    A::Analyze(Fixture("player_reply.json"));
    // The order, pre, prlt, lrd, medal and lib blocks each pair a zero count with an entry, so a
    // parser that walked the entries without looking at the count would fail below. The lgbl block
    // gives a day but no list, and card is an empty object; they clear what was stored as well.
    A::Analyze(R"({"statusHeader":{"dataStatus":"ok"},
        "order":{"ct":0,"li":{"0":{"id":"pt0001","fi":"5"}}},
        "pre":{"ct":0,"li":{"0":{"id":"p"}}},
        "prlt":{"ct":0,"list":{"0":"x"}},
        "lrd":{"ct":0,"li":{"0":{"lv":2}}},
        "medal":{"ln":0,"l0":{"te":"e"}},
        "lib":{"ma":0,"f0":"1"},
        "lgbl":{"ty0da":4},
        "card":{}})");
    EXPECT_TRUE(User().mOrder.mOrderList.empty());
    EXPECT_TRUE(User().mPresentList.empty());
    EXPECT_EQ(User().mPresentResultCount, 0);
    EXPECT_TRUE(User().mPresentResultList.empty());
    EXPECT_TRUE(User().mQuestGame.mLvUpRewardList.empty());
    EXPECT_TRUE(User().mMedel.mMedelList.empty());
    EXPECT_EQ(User().mMedel.mResult.mExchangeNum, 3) << "no \"r0\": the last result stays";
    // The first reply had set the whole of word 0, so number 0 was on until now. The zero in "ma"
    // turns it off although "f0" still sends a 1.
    EXPECT_FALSE(User().mLibrary.IsOn(0));
    // Calendar 1 is not mentioned in the second reply, and its day falls from 20 to 0. An lgbl
    // block replaces both calendars and does not merge into them.
    EXPECT_EQ(User().mLoginBonusList.mDays, (std::array<int32_t, 2>{4, 0}));
    EXPECT_TRUE(User().mLoginBonusList.mBonusList[0].empty());
    EXPECT_TRUE(User().mCard.mCardList.empty());
}

TEST_F(ReplyTest, Getters) {
    eng::Dictionary* d = CCJson::JSONObjectWithString(
        R"({"p":2.9,"n":-2.9,"big":1e20,"t":true,"s":"12","u":" 42x","e":"","neg":"-5","over":"99999999999",
            "time":1767229000,"f":0.5,"o":{},"l":[]})");
    ASSERT_NE(d, nullptr);
    // Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2, where rounding down would give
    // -3.
    EXPECT_EQ(A::getInt(d, "p"), 2);
    EXPECT_EQ(A::getInt(d, "n"), -2);
    // 1e20 does not fit 32 bits and is held at INT32_MAX. A plain cast of such a value is
    // undefined behaviour in C++, so the limit has to be applied before the conversion.
    EXPECT_EQ(A::getInt(d, "big"), INT32_MAX);
    EXPECT_EQ(A::getInt(d, "t"), 1);
    // getInt does not convert text, and getU32 below does not take numbers. The two cannot be
    // swapped: "12" is 0 to the first, and 1767229000 sent as a number is 0 to the second.
    EXPECT_EQ(A::getInt(d, "s"), 0);
    EXPECT_EQ(A::getInt(d, "missing"), 0);
    EXPECT_TRUE(A::getBool(d, "p"));
    EXPECT_FALSE(A::getBool(d, "missing"));
    // getU32 skips the leading space and stops at the first character that is no digit, so " 42x"
    // gives 42.
    EXPECT_EQ(A::getU32(d, "u"), 42u);
    EXPECT_EQ(A::getU32(d, "e"), 0u);
    // Text outside the range is held at its ends. "-5" gives 0 and does not wrap round to
    // 4294967291, and 99999999999 gives UINT32_MAX.
    EXPECT_EQ(A::getU32(d, "neg"), 0u);
    EXPECT_EQ(A::getU32(d, "over"), UINT32_MAX);
    EXPECT_EQ(A::getU32(d, "time"), 0u) << "a time sent as a number is not read";
    EXPECT_EQ(A::getString(d, "s"), "12");
    EXPECT_EQ(A::getString(d, "p"), "");
    EXPECT_EQ(A::getString(d, "missing"), "");
    EXPECT_FLOAT_EQ(A::getFloat(d, "f"), 0.5f);
    EXPECT_NE(A::getDictionary(d, "o"), nullptr);
    // A JSON list also comes back non-null, so this getter alone does not tell a list from an
    // object.
    EXPECT_NE(A::getDictionary(d, "l"), nullptr);
    EXPECT_EQ(A::getDictionary(d, "missing"), nullptr);
    // A null dictionary gives the default. As getDictionary returns null for a missing name, the
    // two calls can be nested without a check between them.
    EXPECT_EQ(A::getInt(nullptr, "p"), 0);
}

// A card's fields read as their getters read them, whatever the members' order: wrong types read as
// the getters' defaults, a field not sent as 0 (the id as ""), decks 5 to 9 as the entry names them or
// else as the server's five, and names that only look like fields are ignored.
TEST_F(ReplyTest, CardFieldsReadAsTheirGetters) {
    // Card 0 sends d9 ahead of d4 and its id near the end. Decks 5 to 9 can therefore be completed
    // from the server's five only once the whole entry has been read: d9 keeps its 4 although d4
    // is 3.
    A::Analyze(R"({"statusHeader":{"dataStatus":"ok"},"card":{
        "0":{"gt":"1767225600","lo":true,"d9":4,"d4":3,"d0":"x","pa":2.7,"sl":-1,"ex":1e20,"lv":7,
             "id":"cd0001","so":5},
        "1":{"so":6},
        "2":{"id":12,"gt":1767225600,"lo":"1","d5":-1,"d6":null,"dx":1,"d10":2,"s":1,"sol":2,"d1":2,
             "D1":9}}})");
    const auto& cards = User().mCard.mCardList;
    ASSERT_EQ(cards.size(), 3u);
    struct Expected {
        int32_t serial;
        const char* id;
        int32_t level, exp, skill, passive;
        bool lock;
        uint32_t getTime;
        std::array<int32_t, 5> server;
        std::array<int32_t, 10> decks;
    };
    // In the last row d1 is 2, so deck 1 is 2, and the 9 under "D1" is ignored because names are
    // matched by case. Deck 5 keeps its own -1. A null d6 does not count as named, so deck 6 takes
    // the 2 of deck 1. The id sent as a number and the time sent as a number fall back to "" and
    // 0.
    const Expected expected[] = {
        {5,
         "cd0001",
         7,
         INT32_MAX,
         -1,
         2,
         true,
         1767225600u,
         {0, 0, 0, 0, 3},
         {0, 0, 0, 0, 3, 0, 0, 0, 0, 4}},
        {6, "", 0, 0, 0, 0, false, 0u, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0, "", 0, 0, 0, 0, false, 0u, {0, 2, 0, 0, 0}, {0, 2, 0, 0, 0, -1, 2, 0, 0, 0}},
    };
    // The check for three cards above keeps expected[i] in range, and the trace adds the row's
    // index to a failure.
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        const tUserCardOne& card = cards[i];
        const Expected& e = expected[i];
        EXPECT_EQ(card.mSerial, e.serial);
        EXPECT_EQ(card.mCardId, e.id);
        EXPECT_EQ(card.mLevel, e.level);
        EXPECT_EQ(card.mExp, e.exp);
        EXPECT_EQ(card.mSkillLevel, e.skill);
        EXPECT_EQ(card.mPassiveLevel, e.passive);
        EXPECT_EQ(card.mIsLock, e.lock);
        EXPECT_FALSE(card.mIsNew);
        EXPECT_EQ(card.mGetTime, e.getTime);
        EXPECT_EQ(card.mServerDeck, e.server);
        EXPECT_EQ(card.mDeckPos, e.decks);
    }
}

// Wrong types, over-long fixed lists and huge counts: nothing crashes or stalls, the records stay
// well-formed, and what was cut is logged.
TEST_F(ReplyTest, HostileShapes) {
    // The ship claims 1000 parts and really sends 40, so neither the claim nor the number sent
    // matches the 30 that are kept.
    std::string ship = R"({"sl":1,"pc":1000)";
    for (int i = 0; i < 40; ++i) ship += ",\"p" + std::to_string(i) + "\":\"pt0001\"";
    ship += "}";
    std::string cards;
    for (int i = 0; i < 5000; ++i) {
        // The comma leads the entries after the first one, which avoids a trailing comma that
        // would make the JSON invalid.
        cards += (i ? ",\"" : "\"") + std::to_string(i) + "\":{\"so\":" + std::to_string(i) + "}";
    }
    A::Analyze(R"({"statusHeader":{"dataStatus":"ok"},
        "status":"text","item":[1,2],"sellrwd":{"a":"x","b":{}},
        "ship":{"0":)" +
               ship + R"(,"1":7,"2":{"sl":3,"pc":-4}},
        "card":{)" +
               cards + R"(},"grwd":[{"id":"array blocks are skipped"}],
        "lib":{"ma":40,"f31":"8","f32":"9"},
        "order":{"ct":1,"li":5},
        "medal":{"ln":2000000000,"l7":{"te":"e","ex":1},"l01":{"te":"bad"},"l-1":{"te":"bad"},"l3":"x"},
        "lgbl":{"ty0":"text","ty1":[{"id":"a"},3]},
        "quest":{"anything":1},"pve":[1]})");
    EXPECT_EQ(Response().mErrorCode, 0);
    // This test reads no fixture beforehand, so the id still shows the value it starts with.
    EXPECT_EQ(User().mStatus.mId, "no entry") << "a block of the wrong type is skipped";
    // Three entries give two ships. The entry "1" is a number and is dropped, so index 1 holds the
    // entry "2", whose negative part count reads as no parts.
    ASSERT_EQ(User().mShip.mShipList.size(), 2u);
    EXPECT_EQ(User().mShip.mShipList[0].mPartsList.size(), 30u);
    EXPECT_TRUE(User().mShip.mShipList[1].mPartsList.empty());
    ASSERT_EQ(User().mCard.mCardList.size(), 5000u);
    // The last serial shows that the cards were not cut short and kept their order.
    EXPECT_EQ(User().mCard.mCardList[4999].mSerial, 4999);
    EXPECT_EQ(User().mLibrary.mFlag[31], 8u);
    // Number 1027 belongs to word 1027 / 32 = 32, one past the last. It is held at word 31, and
    // its bit 1027 % 32 = 3 is the one that "8" sets there.
    EXPECT_TRUE(User().mLibrary.IsOn(1024 + 3)) << "numbers past the set read word 31";
    EXPECT_TRUE(User().mGacha.mRewardList.empty());
    // The count promises one order, but "li" is a number, so there is nothing to read.
    EXPECT_TRUE(User().mOrder.mOrderList.empty());
    // Counting up to the claimed two billion would stall, so the reader has to go by the entries
    // that exist. Of these, "l01" and "l-1" are not valid index names and "l3" is no object, which
    // leaves "l7".
    ASSERT_EQ(User().mMedel.mMedelList.size(), 1u);
    EXPECT_EQ(User().mMedel.mMedelList[0].mEventId, "e");
    // Unlike the ships, an entry of the wrong type keeps its place here: the text under "a" and
    // the empty object under "b" each make a reward, and the number of the first reads as 0.
    ASSERT_EQ(User().mComposite.mSellRewardList.size(), 2u);
    EXPECT_EQ(User().mComposite.mSellRewardList[0].mNum, 0);
    EXPECT_TRUE(User().mLoginBonusList.mBonusList[0].empty());
    // The calendar came as a JSON list and is still read; the object in it is kept and the bare 3
    // is dropped.
    ASSERT_EQ(User().mLoginBonusList.mBonusList[1].size(), 1u);
    EXPECT_TRUE(mLog.Contains("only 30 are read"));
    EXPECT_TRUE(mLog.Contains("only 32 are kept"));
    EXPECT_TRUE(mLog.Contains("\"status\" is not an object"));
}

TEST_F(ReplyTest, NoContainerNoCrash) {
    // The records go away with mUser, so Analyze finds nothing to write to. It has to log that and
    // return, and the null instances show that it does not build records by itself.
    mUser.reset();
    A::Analyze(Fixture("player_reply.json"));
    EXPECT_TRUE(mLog.Contains("no player data"));
    EXPECT_EQ(tUserStatus::Instance(), nullptr);
    EXPECT_EQ(tResponseData::Instance(), nullptr);
}

}  // namespace
}  // namespace reply_test
