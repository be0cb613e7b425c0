// The analytics and tracking fronts: the band texts of the cohorts and of getGroup, what reaches the
// analytics kit's recording bridge and in which order, the placements, and the Party Track and TapJoy
// reports through the engine's call recorder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/C5Rocks.h"
#include "bridge/CJavaAccessor.h"
#include "bridge/CPartyTrack.h"
#include "bridge/FiveRocksBridge.h"
#include "bridge/TapJoyInterface.h"
#include "bridge/TrisolInterface.h"
#include "engine/jni/JavaRecorder.h"

namespace {

using fiverocks::FiveRocksBridge;
using Calls = std::vector<std::string>;

// Drives the analytics front and compares the texts that the kit's bridge recorded with the
// expected ones, order included. The bridge keeps its record in static state, so the fixture
// resets it before and after each test, and Take empties it between steps. The tracking tests
// further down use no fixture: each makes its own JavaRecorder and reads the Java calls from it.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { FiveRocksBridge::Reset(); }
    void TearDown() override { FiveRocksBridge::Reset(); }
    // The kit's record since the last call, then forgotten.
    static Calls Take() {
        // The record is copied before the reset, which would otherwise empty it. Each Take
        // therefore covers just the calls since the previous one.
        Calls calls = FiveRocksBridge::GetCalls();
        FiveRocksBridge::Reset();
        return calls;
    }
    // Builds the text the bridge records, with a bare index and a quoted band: index 1 and band
    // 0～50 give setUserCohortVariable(1,"0～50").
    static std::string Cohort(int index, const char* band) {
        return "setUserCohortVariable(" + std::to_string(index) + ",\"" + band + "\")";
    }
};

TEST_F(AnalyticsTest, CoinBandsStartOneAboveABound) {
    struct Case {
        uint32_t coins;
        const char* band;
    };
    // A bound belongs to the band below it: 50 coins still read 1～50 and 51 opens 51～100. Zero has
    // a text of its own, 0～50. The last case is the largest uint32_t, which would turn negative if
    // the count passed through a signed int.
    for (const Case& c : {Case{0, "0～50"}, Case{1, "1～50"}, Case{50, "1～50"}, Case{51, "51～100"},
                          Case{60, "51～100"}, Case{100, "51～100"}, Case{101, "101～500"},
                          Case{99999999, "50000001～100000000"}, Case{100000000, "50000001～100000000"},
                          Case{100000001, "100000001～"}, Case{4294967295u, "100000001～"}}) {
        C5Rocks::userGoldCohort(c.coins);
        EXPECT_EQ(Take(), (Calls{Cohort(1, c.band)})) << c.coins << " coins";
    }
}

TEST_F(AnalyticsTest, GemBandsStartAtTheirBound) {
    struct Case {
        uint32_t gems;
        const char* band;
    };
    // Here a bound belongs to the band above it, the reverse of the coins: 499 is the last of
    // 0～499 and 500 already opens 500～999. Gems use cohort index 2, so they do not overwrite the
    // coin band at index 1.
    for (const Case& c : {Case{0, "0～499"}, Case{499, "0～499"}, Case{500, "500～999"},
                          Case{999, "500～999"}, Case{1000, "1000～2399"}, Case{2400, "2400～4799"},
                          Case{4799, "2400～4799"}, Case{4800, "4800～"}, Case{100000, "4800～"}}) {
        C5Rocks::userGemCohort(c.gems);
        EXPECT_EQ(Take(), (Calls{Cohort(2, c.band)})) << c.gems << " gems";
    }
}

TEST_F(AnalyticsTest, GroupsWalkDownFromTheTopInSteps) {
    struct Case {
        uint32_t top;
        uint32_t step;
        uint32_t value;
        const char* band;
    };
    // The bounds are counted down from the top, not up from zero. Top 25 with step 10 gives 25, 15
    // and 5, so 3 falls in 0～5 and 6 in 6～15. A bound closes its band, so 1000 reads 0～1000 and
    // 1001 reads 1001～2000. A value above the top gets the open band, as 25000 gets 20001～.
    for (const Case& c : {Case{20000, 1000, 5500, "5001～6000"}, Case{20000, 1000, 1000, "0～1000"},
                          Case{20000, 1000, 20000, "19001～20000"}, Case{20000, 1000, 25000, "20001～"},
                          Case{20000, 1000, 0, "0～1000"}, Case{20000, 1000, 1001, "1001～2000"},
                          Case{0, 1000, 5, "0～1000"}, Case{1000, 1000, 999, "0～1000"},
                          // A top that is no whole number of steps, and a step of 0, still end.
                          Case{25, 10, 3, "0～5"}, Case{25, 10, 6, "6～15"}, Case{100, 0, 50, "0～100"}}) {
        EXPECT_EQ(C5Rocks::getGroup(c.top, c.step, c.value), c.band)
            << c.top << ", " << c.step << ", " << c.value;
    }
    EXPECT_TRUE(Take().empty());  // a band alone reaches no kit
}

TEST_F(AnalyticsTest, KitCallsKeepTheirArgumentsAndOrder) {
    // One setUserData call fans out into four kit calls: id, level, friend count and data version.
    C5Rocks::setUserData("10000001", 12, 3, "1.1.2.5");
    C5Rocks::trackEvent("quest", "clear", "qu00003", "");
    // 1 shifted left by 40 is 1099511627776, which needs more than 32 bits, so a narrowed value
    // would show up in the recorded text.
    C5Rocks::trackEvent("shop", "buy", "map", "mp0030", int64_t{1} << 40);
    C5Rocks::trackPurchase("jp.co.brivel.gem55", "JPY", 480.0, "");
    EXPECT_EQ(Take(),
              (Calls{"setUserId(\"10000001\")", "setUserLevel(12)", "setUserFriendCount(3)",
                     "setAppDataVersion(\"1.1.2.5\")", "trackEvent(\"quest\",\"clear\",\"qu00003\",\"\")",
                     "trackEvent(\"shop\",\"buy\",\"map\",\"mp0030\",1099511627776)",
                     "trackPurchase(\"jp.co.brivel.gem55\",\"JPY\",480.0,\"\")"}));
}

TEST_F(AnalyticsTest, APlacementIsShownOnlyWhenItHasContent) {
    // setCampaign only requests the three placements; nothing is shown until showCampaign asks for
    // one by name.
    C5Rocks::setCampaign();
    EXPECT_EQ(Take(), (Calls{"requestPlacementContent(\"battle lose-qu00006-0\")",
                             "requestPlacementContent(\"battle lose-qu00012-0\")",
                             "requestPlacementContent(\"battle lose-qu00021-0\")"}));
    C5Rocks::showCampaign("battle lose-qu00006-0");
    EXPECT_EQ(Take(), (Calls{"hasPlacementContent(\"battle lose-qu00006-0\")"}));
    // Only this placement is marked as having content, so the query is followed by a show call,
    // while the earlier placement stopped at the query.
    FiveRocksBridge::SetPlacementContent("battle lose-qu00012-0", true);
    C5Rocks::showCampaign("battle lose-qu00012-0");
    EXPECT_EQ(Take(), (Calls{"hasPlacementContent(\"battle lose-qu00012-0\")",
                             "showPlacementContent(\"battle lose-qu00012-0\")"}));
}

TEST_F(AnalyticsTest, TheRecordStaysBounded) {
    // Each round adds four records, so the loop offers far more than the limit and the size check
    // must meet the cap exactly.
    for (size_t i = 0; i < FiveRocksBridge::kMaxRecordedCalls + 5; ++i) {
        C5Rocks::setUserData(std::to_string(i).c_str(), 1, 0, "v");
    }
    Calls calls = Take();
    ASSERT_EQ(calls.size(), FiveRocksBridge::kMaxRecordedCalls);
    EXPECT_EQ(calls.back(), "setAppDataVersion(\"v\")");
}

TEST(TrackingTest, PartyTrackSendsTheEventOfEachKnownKind) {
    struct Case {
        int32_t kind;
        Calls calls;
    };
    // The kinds are plain ints cast to the enum so that values without an event, 2 and -1, can be
    // passed too; they must send nothing.
    for (const Case& c :
         {Case{0, {"callEvent(16825)"}}, Case{1, {"callEvent(16847)"}}, Case{2, {}}, Case{-1, {}}}) {
        // A new recorder for each case keeps one kind's call out of the next comparison.
        eng::jni::JavaRecorder java;
        CPartyTrack::tracking(static_cast<CPartyTrack::eEventKindId>(c.kind));
        EXPECT_EQ(java.getCallTexts(CJavaAccessor::kActivityClass), c.calls) << "kind " << c.kind;
    }
}

TEST(TrackingTest, PaymentsTapJoyAndTheAdvertisingHooks) {
    eng::jni::JavaRecorder java;
    CPartyTrack::payment("秘宝石55個", 480);
    nsTapJoyInterface::actionComplete();
    nsTrisolInterface::actionComplete_CPI();
    nsTrisolInterface::actionComplete_CPA(nsTrisolInterface::kCPA_FirstLoginDay);
    // The two nsTrisolInterface hooks run as well but add no entry: just the payment and the
    // TapJoy call reach the Java side.
    EXPECT_EQ(java.getCallTexts(CJavaAccessor::kActivityClass),
              (Calls{"callPaymentEvent(\"秘宝石55個\",480)",
                     "TapJoyActionComplete(\"5e2d7a90-31c4-4b8f-a6d2-7c90e14b3f58\")"}));
    std::vector<eng::jni::StaticCall> calls = java.getCalls();
    // getCalls is not filtered by class, so this also rules out a call to some other Java class.
    ASSERT_EQ(calls.size(), 2u);
    // In JNI notation this is a method taking a String and an int and returning void, so the price
    // 480 crosses as a 32-bit int.
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;I)V");
    EXPECT_EQ(calls[1].signature, "(Ljava/lang/String;)V");
}

}  // namespace
