// The purchase kit facade, the two sign-ins, the tracking reports and the recording front through a real
// JVM into the stand-ins: the Java methods are reached in order with their arguments, scripted Java-side
// progress is followed frame by frame, and nothing waits on the Java side. Real time comes from a set
// clock.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

#include "JvmTestSupport.h"
#include "bridge/BrivelEntry.h"
#include "bridge/CFacebookAuth.h"
#include "bridge/CKitClock.h"
#include "bridge/CPartyTrack.h"
#include "bridge/CRec.h"
#include "bridge/CTwitter.h"
#include "bridge/FiveRocksBridge.h"
#include "bridge/PalvexPurchase.h"
#include "bridge/TapJoyInterface.h"
#include "data/CResourceData.h"
#include "data/tShopParam.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JavaCall.h"
#include "engine/jni/JniHelper.h"
#include "engine/ui/GUIReader.h"
#include "masterdata/MasterTableBuilder.h"
#include "menu/shop/CMenuShopGemBuy.h"
#include "network/CNetworkManager.h"
#include "support/SceneTestFixture.h"
#include "support/TestSupport.h"

namespace {

using namespace jvm_tests;
using Calls = std::vector<std::string>;
namespace jni = eng::jni;

// The key is the name of the Java method whose answer is set, or that name with ".delay" or
// ".polls" to script how many polls pass before the answer changes.
void SetInt(const char* classPath, const char* key, int32_t value) {
    jni::CallStaticVoid(classPath, "standInSetInt", "(Ljava/lang/String;I)V", {key, value});
}
void SetBool(const char* classPath, const char* key, bool value) {
    jni::CallStaticVoid(classPath, "standInSetBoolean", "(Ljava/lang/String;Z)V", {key, value});
}
void SetText(const char* key, const char* value) {
    jni::CallStaticVoid(kActivity, "standInSetString", "(Ljava/lang/String;Ljava/lang/String;)V",
                        {key, value});
}
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Replaces the real time source for as long as the object lives. Time stands still until a test
// raises now, so the timeouts below take no real waiting and end at an exact poll.
struct TestKitClock {
    TestKitClock() {
        CKitClock::SetSource([this] { return now; });
    }
    // The installed source points at this object, so it has to be taken out before the object is
    // gone.
    ~TestKitClock() { CKitClock::SetSource({}); }
    double now = 500.0;
};

class KitFrontsJvmTest : public testing::Test {
protected:
    void SetUp() override {
        if (!StartVM()) GTEST_SKIP() << "no Java stand-ins (JDK missing or VM did not start)";
        ResetStandIns();
    }
    // Purchase state on the C++ side outlives a test, so it is ended here. GoogleTest calls
    // TearDown after a skipped SetUp too.
    void TearDown() override { PalvexPurchase::Finalize(); }
    // As a member it is built before SetUp and destroyed after TearDown, so both run on the set
    // clock.
    TestKitClock mClock;
};

// Goods in table order (not sorted by id), the way the master data holds them.
void LoadGoods(CResourceData& data) {
    const std::string rows = R"({"sorted": false, "rows": [
        {"id": "gd0003", "enabled": 1, "kind": 0, "productId": "jp.co.brivel.gem120"},
        {"id": "gd0001", "enabled": 1, "kind": 0, "productId": "jp.co.brivel.gem10"},
        {"id": "gd0002", "enabled": 1, "kind": 3, "productId": "jp.co.brivel.slot5"}]})";
    std::string error;
    std::vector<uint8_t> image =
        masterdata::BuildTable(GetMasterTableLayout(eMasterTable::kGoods), rows, &error);
    // A failed assertion leaves this helper only; the calling test is marked as failed but goes on
    // with an unfilled table.
    ASSERT_FALSE(image.empty()) << error;
    // LoadTable takes over the bytes, so the image is first copied into a buffer of its own that
    // can be moved in.
    eng::FileBytes bytes(new uint8_t[image.size()]);
    std::copy(image.begin(), image.end(), bytes.get());
    ASSERT_TRUE(data.LoadTable(eMasterTable::kGoods, std::move(bytes), image.size()));
}

TEST_F(KitFrontsJvmTest, TheShopsSetUpReachesTheKitInOrderAndPollsItsStartUp) {
    CResourceData data;
    LoadGoods(data);
    SetInt(kActivity, "PalvexPurchaseIsInitializeBusy.polls", 2);
    SetBool(kActivity, "PalvexPurchaseCheckRestorePurchase", true);
    SetText("PalvexPurchaseGetProductId", "jp.co.brivel.gem10");
    // Each address is kept in a string of its own, because Initialize takes plain character
    // pointers and the expected list needs the same texts again.
    const std::string devUrl = CNetworkManager::GetURL(CNetworkManager::kUrlDeveloperPayload);
    const std::string validateUrl = CNetworkManager::GetURL(CNetworkManager::kUrlValidatePurchase);
    const std::string restoreUrl = CNetworkManager::GetURL(CNetworkManager::kUrlRestorePurchase);

    PalvexPurchase::Finalize();
    PalvexPurchase::Initialize(devUrl.c_str(), validateUrl.c_str(), restoreUrl.c_str(), "SaveFile.txt");
    Calls expected = {"PalvexPurchaseFinalize()",
                      "PalvexPurchaseInitialize()",
                      "PalvexPurchaseSetDevURL(" + Quoted(devUrl) + ")",
                      "PalvexPurchaseSetCompURL(" + Quoted(validateUrl) + ")",
                      "PalvexPurchaseNoPurchaseTokenURL(" + Quoted(restoreUrl) + ")",
                      "PalvexPurchaseSetSaveFile(\"SaveFile.txt\")"};
    // Products are handed over in row order, so the kit should see gem120, gem10 and slot5. The
    // row of kind 3 is included: this loop does not filter by kind.
    for (unsigned i = 0; i < data.NumGoods(); ++i) {
        const auto* goods = reinterpret_cast<const tGoodsParam*>(data.Row(eMasterTable::kGoods, i));
        PalvexPurchase::AddProductID(goods->pProductId());
        expected.push_back("PalvexAddProductID(" + Quoted(goods->pProductId()) + ")");
    }
    PalvexPurchase::InitializeLibrary();
    expected.push_back("PalvexPurchaseInitializeHelper()");
    // One poll a frame: two busy answers, then ready.
    std::vector<PalvexPurchase::eInitState> polls;
    // The loop ends at the first answer that is not busy. The limit of five frames keeps a kit
    // that stays busy from hanging the test, and the empty check guards back() in the first round.
    for (int frame = 0; frame < 5 && (polls.empty() || polls.back() == PalvexPurchase::kInitBusy); ++frame) {
        polls.push_back(PalvexPurchase::WaitInitializeLibrary());
        expected.push_back("PalvexPurchaseIsInitializeBusy()");
    }
    EXPECT_EQ(polls, (std::vector<PalvexPurchase::eInitState>{
                         PalvexPurchase::kInitBusy, PalvexPurchase::kInitBusy, PalvexPurchase::kInitReady}));
    // No entry is added to the expected list for this question, so the comparison below also
    // proves that it does not reach Java.
    EXPECT_FALSE(PalvexPurchase::IsUntreatedTransaction());
    ASSERT_TRUE(PalvexPurchase::IsRestorePurchase());
    PalvexPurchase::RestoreExec();
    std::string restored = PalvexPurchase::GetProductId();
    // These texts must match the Java method names letter for letter, including the k in
    // PalvexPurchasekRestoreExec.
    expected.insert(expected.end(), {"PalvexPurchaseCheckRestorePurchase()", "PalvexPurchasekRestoreExec()",
                                     "PalvexPurchaseGetProductId()"});
    EXPECT_EQ(GetCalls(kActivity), expected);
    // The expected list was built from the same strings that were sent, so it would match even if
    // they were wrong. These two checks look at the addresses themselves.
    EXPECT_NE(devUrl.find("purchase/get_developer_payload"), std::string::npos);
    EXPECT_NE(restoreUrl.find(CNetworkManager::gURLActionName[CNetworkManager::kUrlRestorePurchase]),
              std::string::npos);
    // The copy outlives the call and the Java side forgetting the purchase.
    PalvexPurchase::Finalize();
    EXPECT_EQ(PalvexPurchase::GetProductId(), "");
    EXPECT_EQ(restored, "jp.co.brivel.gem10");
}

// The gem purchase's start-up as the home screen polls it: the stand-in kit busy for two polls, then ready
// with a purchase to restore; the restore runs once and is answered to one poll, later polls answer not
// restored (so home and a gem list both waiting report it once).
TEST_F(KitFrontsJvmTest, TheGemPurchasesStartUpAnswersBusyThenRestoredOnce) {
    CResourceData data;
    LoadGoods(data);
    SetInt(kActivity, "PalvexPurchaseIsInitializeBusy.polls", 2);
    SetBool(kActivity, "PalvexPurchaseCheckRestorePurchase", true);
    CMenuShopGemBuy::InitializePalvexPurchase();
    std::vector<CMenuShopGemBuy::ePalvexPurchaseInit> polls;
    // Polls on past the outcome on purpose: two polls busy, the third restores and says so, and
    // the last two show what a second waiting screen is told.
    for (int frame = 0; frame < 5; ++frame) polls.push_back(CMenuShopGemBuy::PollInitializePalvexPurchase());
    using G = CMenuShopGemBuy;
    EXPECT_EQ(polls, (std::vector<G::ePalvexPurchaseInit>{G::kPalvexInitBusy, G::kPalvexInitBusy,
                                                          G::kPalvexInitRestored, G::kPalvexInitNotRestored,
                                                          G::kPalvexInitNotRestored}));
    const Calls calls = GetCalls(kActivity);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "PalvexPurchaseFinalize()") << "every start finalises first";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PalvexPurchasekRestoreExec()"), 1);
    // Five polls ask Java three times: twice busy and once ready. After that the outcome is known
    // and the kit is left alone.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PalvexPurchaseIsInitializeBusy()"), 3);
    CMenuShopGemBuy::FinalizePalvexPurchase();
}

TEST_F(KitFrontsJvmTest, APurchasePolledEachFrameFollowsTheKitsStates) {
    // One scripted purchase: the state and error code Java will give, the states the frame loop
    // should see, and whether the loop should read the error code.
    struct Case {
        int32_t outcome;
        int32_t errorCode;
        std::vector<int32_t> states;
        bool errorRead;
    };
    const std::vector<Case> cases = {
        {3, 0, {2, 2, 3}, false},
        {4, 17, {2, 2, 4}, true},
        {5, 0, {2, 2, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        // Clears the record and the answers of the case before, since the checks below look at the
        // first three calls of this case.
        ResetStandIns();
        // Two polls after the request still read 2 before the outcome shows, so an outcome of 4 is
        // seen as 2, 2, 4.
        SetInt(kActivity, "PalvexPurchaseGetPurchaseState.delay", 2);
        SetInt(kActivity, "PalvexPurchaseGetPurchaseState", c.outcome);
        SetInt(kActivity, "PalvexPurchaseGetErrorCode", c.errorCode);
        PalvexPurchase::RequestPurchasing("jp.co.brivel.gem55", "10000001", "jp.co.brivel");
        // The shop's frame loop: poll until an outcome, reading the error code on an error.
        std::vector<int32_t> states;
        // Stays -1 unless the error state is seen, which tells "not read" apart from an error code
        // of 0.
        int32_t errorCode = -1;
        for (int frame = 0; frame < 10; ++frame) {
            states.push_back(PalvexPurchase::GetPurchaseState());
            if (states.back() == PalvexPurchase::kStateError) errorCode = PalvexPurchase::GetErrorCode();
            // The outcomes form one range, which the cases enter with 3, 4 and 5. The running
            // state 2 lies below it and keeps the loop polling.
            if (states.back() >= PalvexPurchase::kStateBought &&
                states.back() <= PalvexPurchase::kStateFailed)
                break;
        }
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(errorCode, c.errorRead ? c.errorCode : -1);
        Calls calls = GetCalls(kActivity);
        ASSERT_GE(calls.size(), 3u);
        // Only the first three entries are compared: the user and the application have to be set
        // before the purchase starts. The polls follow and differ from case to case.
        EXPECT_EQ(Calls(calls.begin(), calls.begin() + 3),
                  (Calls{"SetUserId(\"10000001\")", "SetApplicationName(\"jp.co.brivel\")",
                         "requestPurchaseStart(\"jp.co.brivel.gem55\")"}));
    }
}

TEST_F(KitFrontsJvmTest, NoPurchaseCallWaitsAndAnEndlessStartUpTimesOut) {
    // More busy answers than the loop will ever ask for, so the kit cannot become ready and only
    // the clock can end the wait.
    SetInt(kActivity, "PalvexPurchaseIsInitializeBusy.polls", 1000000);
    PalvexPurchase::InitializeLibrary();
    int polls = 0;
    PalvexPurchase::eInitState state = PalvexPurchase::kInitBusy;
    testing_support::LogCapture log;
    // A quarter of a second of real time per frame.
    while (state == PalvexPurchase::kInitBusy && polls < 1000) {
        state = PalvexPurchase::WaitInitializeLibrary();
        ++polls;
        // Time moves after the poll, so the first poll sees 0 s and poll n sees (n - 1) * 0.25 s.
        // Poll 40 is at 9.75 s and still busy; poll 41 is at 10 s. A quarter is exact in binary,
        // so no rounding shifts the count.
        mClock.now += 0.25;
    }
    EXPECT_EQ(state, PalvexPurchase::kInitTimedOut);
    EXPECT_EQ(polls, 41);  // busy below 10 s, timed out at the poll that reaches it
    EXPECT_TRUE(log.HasErrors());
    Calls calls = GetCalls(kActivity);
    EXPECT_EQ(calls.size(), static_cast<size_t>(1 + polls));  // the helper once, then one question per poll
    // A state read before any purchase answers at once, and it is no outcome.
    EXPECT_EQ(PalvexPurchase::GetPurchaseState(), 0);
    // A throwing state method reads 0 as well: the shop keeps waiting.
    jni::CallStaticVoid(kActivity, "standInThrowOn", "(Ljava/lang/String;Ljava/lang/String;)V",
                        {"PalvexPurchaseGetPurchaseState", "boom"});
    // A purchase has to be requested first, otherwise the 0 below could simply mean that none was
    // started.
    PalvexPurchase::RequestPurchasing("p", "u", "a");
    EXPECT_EQ(PalvexPurchase::GetPurchaseState(), 0);
}

TEST_F(KitFrontsJvmTest, AnUntreatedTransactionIsNeverReported) {
    // An interrupted purchase waits on the Java side, and one is running.
    SetBool(kActivity, "PalvexPurchaseCheckRestorePurchase", true);
    // Keeps the requested purchase in its running state for longer than the test polls it.
    SetInt(kActivity, "PalvexPurchaseGetPurchaseState.delay", 100);
    PalvexPurchase::RequestPurchasing("jp.co.brivel.gem10", "1", "jp.co.brivel");
    // Taken after the request, so its own calls are already counted and any further entry would
    // come from the two calls below.
    const size_t before = GetCalls(kActivity).size();
    EXPECT_FALSE(PalvexPurchase::IsUntreatedTransaction());
    PalvexPurchase::ExecUnTreatedTramsaction();
    EXPECT_EQ(GetCalls(kActivity).size(), before);  // asked nothing
}

TEST_F(KitFrontsJvmTest, EachSignInOpensItsPageOnceAndWaitsForTheJavaSide) {
    struct Case {
        const char* what;
        bool twitter;
        int32_t answer;
    };
    const char* base = "http://127.0.0.1:8080/v10000/sns/signin";
    // Both services run with a success and a failure through the same frames, so one loop body
    // shows where they agree and where their polling differs.
    for (const Case& c : {Case{"Twitter signed in", true, 1}, Case{"Twitter failed", true, 2},
                          Case{"Facebook signed in", false, 1}, Case{"Facebook failed", false, 2}}) {
        SCOPED_TRACE(c.what);
        ResetStandIns();
        const char* poll = c.twitter ? "twitterGetResult" : "FacebookGetResult";
        const char* open = c.twitter ? "startTwitterOAuthBrowser" : "startFacebookAuthBrowser";
        SetInt(kActivity, (std::string(poll) + ".delay").c_str(), 3);
        SetInt(kActivity, poll, c.answer);
        // Both objects are made in each round, but only the chosen one is started and updated. The
        // exact call count at the end would show if the other one reached Java.
        CTwitter twitter(base, "tk01");
        CFacebookAuth facebook(base, "tk01");
        auto update = [&] { c.twitter ? twitter.Update() : facebook.Update(); };
        auto running = [&] { return c.twitter ? twitter.IsProcesse() : facebook.IsProcesse(); };
        c.twitter ? twitter.StartOAuth() : facebook.StartOAuth();
        update();  // opens the page
        // The delay of 3 makes these three polls answer 0, and the sign-in has to stay running
        // through all of them.
        for (int frame = 0; frame < 3; ++frame) {
            update();
            EXPECT_TRUE(running()) << "frame " << frame;
        }
        // Called in the middle of a sign-in, where the message must be dropped; the empty
        // GetMessage at the end of the round confirms it.
        if (c.twitter) twitter.PostMessageRq("ignored while running");
        // The fourth poll is the first to get an answer, and the sign-in ends within this same
        // update.
        update();
        EXPECT_FALSE(running());
        EXPECT_EQ(c.twitter ? twitter.GetResult() : facebook.GetResult(), c.answer);
        Calls calls = GetCalls(kActivity);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0], std::string(open) + "(\"" + base + "?preparetoken=tk01\")");
        size_t opened = 0;
        // A match at position 0 means that the recorded call begins with the name of the opening
        // method, whatever its arguments are.
        for (const std::string& call : calls) opened += call.rfind(open, 0) == 0 ? 1 : 0;
        EXPECT_EQ(opened, 1u);
        // Twitter reads twice more; Facebook reads a second 1 at once, else a third time.
        const size_t reads = c.twitter ? 6u : (c.answer == 1 ? 5u : 6u);
        EXPECT_EQ(calls.size(), 1u + reads);
        if (c.twitter) {
            EXPECT_TRUE(twitter.GetMessage().empty());
        }
    }
}

TEST_F(KitFrontsJvmTest, ASignInWithNoAnswerGivesUpAfterThreeMinutes) {
    SetInt(kActivity, "twitterGetResult.delay", 1000000);
    CTwitter twitter("http://127.0.0.1/tw", "T");
    twitter.StartOAuth();
    twitter.Update();  // the page opened
    // A second of real time per poll.
    int polls = 0;
    // The limit of 1000 polls only stops the test from hanging if the sign-in does not give up.
    while (twitter.IsProcesse() && polls < 1000) {
        twitter.Update();
        // Time moves after the update, so poll n sees n - 1 seconds since the page opened: poll
        // 180 is at 179 s and still waits, poll 181 is at 180 s and gives up. The result stays 0,
        // neither success nor failure.
        mClock.now += 1.0;
        ++polls;
    }
    EXPECT_FALSE(twitter.IsProcesse());
    EXPECT_EQ(twitter.GetResult(), 0);
    EXPECT_EQ(polls, 181);  // unanswered through 180 s, given up at the poll that reaches it
}

TEST_F(KitFrontsJvmTest, TheLibraryLoadHandsTheVmToTheAnalyticsBridge) {
    JavaVM* vm = eng::jni::GetJavaVM();
    ASSERT_NE(vm, nullptr);
    // Cleared first, so that the pointer found below can only have come from the load function.
    // The test calls that function itself, as the Java runtime does when it loads a library.
    fiverocks::FiveRocksBridge::setJavaVM(nullptr);
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), kBrivelJniVersion);
    EXPECT_EQ(fiverocks::FiveRocksBridge::getJavaVM(), vm);
    EXPECT_EQ(eng::jni::GetJavaVM(), vm);
}

TEST_F(KitFrontsJvmTest, TrackingReachesTheActivityClass) {
    CPartyTrack::tracking(CPartyTrack::kKindGameStart);
    CPartyTrack::tracking(CPartyTrack::kKindTutorialFinish);
    // The kind with value 2 reports nothing: three tracking calls leave just two callEvent entries
    // in the record.
    CPartyTrack::tracking(static_cast<CPartyTrack::eEventKindId>(2));
    CPartyTrack::payment("秘宝石10個", 100);
    nsTapJoyInterface::actionComplete();
    EXPECT_EQ(GetCalls(kActivity),
              (Calls{"callEvent(16825)", "callEvent(16847)", "callPaymentEvent(\"秘宝石10個\",100)",
                     "TapJoyActionComplete(\"5e2d7a90-31c4-4b8f-a6d2-7c90e14b3f58\")"}));
}

class RecordingJvmTest : public engine_testing::SceneTest {
protected:
    void SetUp() override {
        // The VM is checked before the scene is set up, so a skipped test builds no scene and
        // changes no search paths.
        if (!StartVM()) GTEST_SKIP() << "no Java stand-ins (JDK missing or VM did not start)";
        ResetStandIns();
        SceneTest::SetUp();
        mStarted = true;
        mSaved = eng::FileUtils::instance()->getSearchPaths();
        // Set before the recorder is created, so that files it asks for are looked up in the built
        // content. The paths before are saved because FileUtils is shared with other tests.
        eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
        mRec = CRecST::create();
        ASSERT_NE(mRec, nullptr);
        scene()->addChild(mRec, CRec::kZOrder);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a skip in SetUp. The flag keeps it from tearing down
        // a scene that was not set up and from overwriting the search paths with an empty list.
        if (!mStarted) return;
        SceneTest::TearDown();
        eng::FileUtils::instance()->setSearchPaths(mSaved);
        eng::ui::GUIReader::purge();
    }
    // The recorder's calls since the last look.
    static Calls Take() {
        Calls calls = GetCalls(kLobiRec);
        jni::CallStaticString(kLobiRec, "standInTakeCalls", "()Ljava/lang/String;");
        return calls;
    }

    bool mStarted = false;
    CRecST* mRec = nullptr;
    std::vector<std::string> mSaved;
};

TEST_F(RecordingJvmTest, ABattleRecordingStartsStopsAndIsDiscardedThroughTheKit) {
    // The calls of a start with the microphone on. The second battle reuses all but the first
    // entry.
    const Calls start = {"setMicEnable(true)",       "setMicVolume(1.0)",
                         "setGameSoundVolume(1.0)",  "setHideFaceOnPreview(false)",
                         "setPreventSpoiler(false)", "setCapturePerFrame(1)",
                         "startRecording()"};
    ASSERT_TRUE(mRec->recBattle(true));
    // The first question is whether the device can record, the next whether an old video is kept.
    // None is, so no removal follows, and support is asked once more before the settings go out.
    Calls first = {"isSupported()", "hasMovie()", "isSupported()"};
    first.insert(first.end(), start.begin(), start.end());
    EXPECT_EQ(Take(), first);
    EXPECT_TRUE(mRec->isRec());
    EXPECT_NE(mRec->GetCurrentIcon(), nullptr);

    // Stopping keeps the video for posting.
    Take();
    // Stopping asks whether a capture is running before it ends it. No removal follows, so
    // hasMovie is still true afterwards.
    mRec->recStop();
    EXPECT_EQ(Take(), (Calls{"isCapturing()", "stopRecording()"}));
    EXPECT_EQ(mRec->GetOverlay(), nullptr);
    EXPECT_TRUE(jni::CallStaticBoolean(kLobiRec, "hasMovie", "()Z"));
    // Drops the test's own hasMovie question, which would otherwise stand at the front of the next
    // comparison.
    Take();

    // The next battle discards the kept video before it starts.
    ASSERT_TRUE(mRec->recBattle(false));
    Calls second = {"isSupported()", "hasMovie()", "removeUnretainedVideo()", "isSupported()",
                    "setMicEnable(false)"};
    // Skips setMicEnable(true), because this battle starts with false and that entry is already in
    // the list. The settings after it are the same in both cases.
    second.insert(second.end(), start.begin() + 1, start.end());
    EXPECT_EQ(Take(), second);

    // Cancelling stops and discards.
    mRec->recCancel();
    EXPECT_EQ(Take(), (Calls{"isCapturing()", "stopRecording()", "removeUnretainedVideo()"}));
    EXPECT_FALSE(jni::CallStaticBoolean(kLobiRec, "hasMovie", "()Z"));
    EXPECT_FALSE(mRec->isRec());
    Take();

    // Idle: nothing reaches the kit.
    mRec->recStop();
    mRec->recCancel();
    mRec->changeRecIcon(CRec::kIconReward);
    // The record was emptied just before, so an empty list means that a second stop, a second
    // cancel and an icon change outside a recording all stay on the C++ side.
    EXPECT_EQ(Take(), Calls{});
}

TEST_F(RecordingJvmTest, ADeviceThatCannotRecordIsAskedNothingMore) {
    SetBool(kLobiRec, "isSupported", false);
    EXPECT_FALSE(mRec->recBattle(true));
    EXPECT_EQ(Take(), (Calls{"isSupported()"}));
    EXPECT_EQ(mRec->GetOverlay(), nullptr);
    EXPECT_EQ(mRec->getChildrenCount(), 0u);
}

}  // namespace
