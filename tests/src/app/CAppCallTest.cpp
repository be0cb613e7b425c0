// The per-frame call list (order, removals and additions during a pass) and the lifecycle hub
// (background/foreground order, the held game speed, the stamina-full notification).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/CAppCall.h"
#include "app/CAppDelegate.h"
#include "app/CAppSpeed.h"
#include "data/CResourceData.h"
#include "data/CSaveData.h"
#include "data/CUserData.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Clock.h"
#include "engine/jni/JavaRecorder.h"
#include "engine/scene/Director.h"
#include "masterdata/MasterTableBuilder.h"
#include "support/TestSupport.h"

namespace {

// Both fixtures clear this log before each test. The tests compare it whole, so a wrong order, a
// missing call and an extra call each fail.
std::vector<std::string> gCalls;

// The name is logged before the extra function runs, so entries that function adds stand after the
// name. Both are copied into the action, which may therefore outlive the arguments.
eng::CallFunc* Record(const std::string& name, std::function<void()> also = {}) {
    return eng::CallFunc::create([name, also] {
        gCalls.push_back(name);
        if (also) also();
    });
}

class CAppCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        mCall.Initialize();
    }
    void TearDown() override { eng::AutoreleasePool::current().drain(); }
    CAppCall mCall;
};

TEST_F(CAppCallTest, OneShotCallsRunOnceBeforeThePerFrameCalls) {
    mCall.RegistUpdate(Record("u1"));
    mCall.RegistOnce(Record("once"));
    mCall.RegistUpdate(Record("u2"));
    // A null one-shot leaves no trace in the passes below, and a null per-frame call gets id 0,
    // the value that UnRegistUpdate refuses.
    mCall.RegistOnce(nullptr);
    EXPECT_EQ(mCall.RegistUpdate(nullptr), 0u);
    mCall.Update();
    mCall.Update();
    // "once" was registered after "u1" but runs first, and it is gone from the second pass. The
    // per-frame calls keep their order of registration.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"once", "u1", "u2", "u1", "u2"}));
}

TEST_F(CAppCallTest, RemovalsDuringAPassWaitAndAdditionsRunNextPass) {
    // The lambda takes both ids by reference because they get their values only after it has been
    // built. They are set by the time Update runs it.
    unsigned self = 0, later = 0;
    self = mCall.RegistUpdate(Record("self", [&] {
        // Both removals report success at once, yet "later" still runs in this pass. The call that
        // removes itself also runs to its end, which the "self finished" entry proves.
        EXPECT_TRUE(mCall.UnRegistUpdate(self));
        EXPECT_TRUE(mCall.UnRegistUpdate(later));
        mCall.RegistUpdate(Record("added"));
        mCall.RegistOnce(Record("once from a call"));
        gCalls.push_back("self finished");
    }));
    later = mCall.RegistUpdate(Record("later"));
    // A one-shot registered by a one-shot waits as well. It was registered before "once from a
    // call", so it comes first in the next pass, and both precede "added".
    mCall.RegistOnce(Record("once", [&] { mCall.RegistOnce(Record("once from once")); }));
    mCall.Update();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"once", "self", "self finished", "later"}));
    gCalls.clear();
    mCall.Update();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"once from once", "once from a call", "added"}));
    // The removals asked for in the first pass have been carried out, so the same ids are now
    // unknown.
    EXPECT_FALSE(mCall.UnRegistUpdate(self));
    EXPECT_FALSE(mCall.UnRegistUpdate(later));
}

TEST_F(CAppCallTest, UnregisterAnswersAndTheHandlerKeepsOneCall) {
    EXPECT_FALSE(mCall.UnRegistUpdate(1));  // empty list
    unsigned id = mCall.RegistUpdate(Record("a"));
    eng::Action* action = eng::CallFunc::create([] {});
    unsigned tagged = mCall.RegistUpdate(action);
    // The id is also written into the action as its tag.
    EXPECT_EQ(action->getTag(), static_cast<int>(tagged));
    EXPECT_FALSE(mCall.UnRegistUpdate(0));
    EXPECT_FALSE(mCall.UnRegistUpdate(999));
    EXPECT_TRUE(mCall.UnRegistUpdate(id));
    // The first removal counts at once even outside a pass: no Update lies between the two calls,
    // and the second already fails.
    EXPECT_FALSE(mCall.UnRegistUpdate(id));

    // The handler is not given mCall, yet its calls land in that list, as the checks on mCall
    // below show.
    CAppCall::CUpdateHandler handler;
    unsigned first = handler.Initialize(Record("first"));
    unsigned second = handler.Initialize(Record("second"));
    EXPECT_NE(first, second);
    // The second Initialize has already taken the first call out of the list, so the handler owns
    // one registration at a time.
    EXPECT_FALSE(mCall.UnRegistUpdate(first));
    gCalls.clear();
    mCall.Update();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"second"}));
    // Terminate removes the call and sets the id back to 0, so the list no longer knows the second
    // id.
    handler.Terminate();
    EXPECT_EQ(handler.GetId(), 0u);
    EXPECT_FALSE(mCall.UnRegistUpdate(second));
}

// The hub is tested with a fixed clock and with a recorder that notes calls to Java as text, so
// waits in seconds can be compared exactly.
class CAppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        eng::Director::instance().reset();
        eng::Clock::setTime(kNow);
    }
    void TearDown() override {
        // A test may end while the hub is still in the background, as the last one does. Lifting
        // the pause here keeps the held speed of 0 from reaching the next test.
        CAppSpeed::SystemPause(false);
        eng::Clock::clearOverride();
        eng::Director::instance().reset();
    }
    // Builds a constants table with the single row "recoverAP" in memory and loads it, giving the
    // seconds needed to regain one point. A failed ASSERT here leaves only this helper, not the
    // calling test.
    void LoadRecoverAp(int seconds) {
        std::string error;
        std::vector<uint8_t> image = masterdata::BuildTable(
            GetMasterTableLayout(eMasterTable::kConst),
            "{\"sorted\": false, \"rows\": [{\"name\": \"recoverAP\", \"value\": " + std::to_string(seconds) +
                "}]}",
            &error);
        ASSERT_FALSE(image.empty()) << error;
        // LoadTable takes over a buffer of its own, so the image is copied out of the vector
        // first.
        eng::FileBytes bytes(new uint8_t[image.size()]);
        std::copy(image.begin(), image.end(), bytes.get());
        ASSERT_TRUE(mMaster.LoadTable(eMasterTable::kConst, std::move(bytes), image.size()));
    }

    static constexpr int64_t kNow = 1700000000;
    CAppDelegateST mHub{16};
    CResourceData mMaster;
    eng::jni::JavaRecorder mJava;
};

// One counter serves the three lists, so ReleaseCallback can find a callback by its id alone. The
// released id 2 is missing from the calls at the end.
TEST_F(CAppDelegateTest, IdsAreSharedByTheThreeLists) {
    EXPECT_EQ(mHub.RegistDidEnterBackground(Record("bg")), 1u);
    EXPECT_EQ(mHub.RegistWillEnterForeground(Record("fg")), 2u);
    EXPECT_EQ(mHub.RegistWillEnterForegroundUpdate(Record("fgu")), 3u);
    EXPECT_FALSE(mHub.ReleaseCallback(0));
    EXPECT_TRUE(mHub.ReleaseCallback(2));
    EXPECT_FALSE(mHub.ReleaseCallback(2));
    mHub.applicationDidEnterBackground();
    mHub.applicationWillEnterForeground();
    mHub.Update();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"bg", "fgu"}));
}

TEST_F(CAppDelegateTest, BackgroundHoldsTheSpeedUntilTheFirstFrameAfterReturning) {
    CAppSpeed::Speed(1.5f);
    // The callbacks log the speed they see, which shows what the game speed is at the moment each
    // of them runs.
    mHub.RegistDidEnterBackground(
        Record("background", [] { gCalls.push_back("speed " + std::to_string(CAppSpeed::Speed())); }));
    mHub.RegistWillEnterForeground(Record("foreground"));
    mHub.RegistWillEnterForegroundUpdate(
        Record("first frame", [] { gCalls.push_back("speed " + std::to_string(CAppSpeed::Speed())); }));

    mHub.applicationDidEnterBackground();
    EXPECT_TRUE(mHub.IsBackFore());
    mHub.applicationWillEnterForeground();
    // Coming to the foreground does not end the hold; the next Update does.
    EXPECT_TRUE(mHub.IsBackFore());
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 0.0f);
    EXPECT_EQ(mJava.getCallTexts(), (std::vector<std::string>{"cancelLocalNotification(1)"}));
    // Leaving again before the first frame keeps the speed stored the first time.
    mHub.applicationDidEnterBackground();
    // A second background event without a return in between runs the callbacks again. It must not
    // store the held 0 as the speed to restore, or the 1.5 expected below would be lost.
    mHub.applicationDidEnterBackground();
    mHub.applicationWillEnterForeground();
    mHub.Update();
    EXPECT_FALSE(mHub.IsBackFore());
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 1.5f);
    mHub.Update();  // nothing pending any more
    // "first frame" still sees speed 0, so Update runs these callbacks before it gives the speed
    // back. The second Update adds no entry.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"background", "speed 0.000000", "foreground", "background",
                                                "speed 0.000000", "background", "speed 0.000000",
                                                "foreground", "first frame", "speed 0.000000"}));
}

TEST_F(CAppDelegateTest, StaminaNotificationWhenTheWaitIsHalfAnHourOrMore) {
    struct Case {
        uint32_t ap;
        uint32_t apMax;
        int64_t sinceApTime;
        int64_t wait;
    };
    // 300 s per point.
    for (Case c : {Case{0, 10, 120, 2880}, Case{4, 10, 120, 1680}, Case{9, 10, 300, 0}, Case{10, 10, 0, 0},
                   Case{0, 10, 3000, 0}, Case{2, 10, 650, 1750}}) {
        // The wait is the missing points times 300 s, less the time already passed, and never
        // below 0. With 2 of 10 points after 650 s that is 8 * 300 - 650 = 1750. With 0 of 10
        // after 3000 s nothing is left to wait for.
        EXPECT_EQ(CAppDelegateST::ApFullWait(c.ap, c.apMax, kNow - c.sinceApTime, kNow, 300), c.wait)
            << c.ap << "/" << c.apMax << " after " << c.sinceApTime;
    }

    testing_support::LogCapture log;
    mHub.setNotificationAp(0, 10, kNow - 120);  // no "recoverAP" yet: nothing, logged
    EXPECT_TRUE(log.Contains("recoverAP"));
    LoadRecoverAp(300);
    // Six missing points give 6 * 300 - 120 = 1680 s, which is under the 1800 s of half an hour,
    // so nothing is sent. With ten missing the wait is 2880 s and the call goes out with id 1.
    mHub.setNotificationAp(4, 10, kNow - 120);
    EXPECT_TRUE(mJava.getCallTexts().empty());
    mHub.setNotificationAp(0, 10, kNow - 120);
    EXPECT_EQ(mJava.getCallTexts(), (std::vector<std::string>{std::string("showLocalNotification(\"") +
                                                              gNotificationAP + "\",2880,1)"}));

    mJava.clearCalls();
    CSaveData save;
    // Setting this flag turns the notification off: the same call that was sent above now sends
    // nothing. The hub is not handed the save object; that it exists is enough.
    save.Data().SetOptionFlag(tSaveData::kOptionNotification);
    mHub.setNotificationAp(0, 10, kNow - 120);
    EXPECT_TRUE(mJava.getCallTexts().empty());
}

TEST_F(CAppDelegateTest, NotificationsFromThePlayerData) {
    LoadRecoverAp(300);
    // This round trip must pass without player data. Its Java calls are then dropped so that the
    // final list starts empty.
    mHub.applicationDidEnterBackground();  // no player data: nothing to schedule
    mHub.applicationWillEnterForeground();
    mHub.Update();
    mJava.clearCalls();

    CUserData user;
    tUserStatus::Instance()->mAp = 0;
    tUserStatus::Instance()->mApMax = 10;
    tUserStatus::Instance()->mApTime = static_cast<uint32_t>(kNow - 120);
    // With an empty order list this adds no call; the expected list has just the two entries made
    // further down.
    mHub.setNotificationParts();  // nothing being built
    // Going to the background schedules the stamina notification by itself: 10 * 300 - 120 = 2880
    // s.
    mHub.applicationDidEnterBackground();
    tUserOrder* orders = tUserOrder::Instance();
    // The order that finished 5 s ago is passed over, and of the other two the nearer one wins
    // although it is last in the list. That gives a wait of 300 s, sent under id 2.
    for (int64_t finish : {kNow - 5, kNow + 600, kNow + 300}) {
        tUserOrderOne order;
        order.mPartsId = "pt0001";
        order.mFinishTime = static_cast<uint32_t>(finish);
        orders->mOrderList.push_back(order);
    }
    mHub.setNotificationParts();
    EXPECT_EQ(mJava.getCallTexts(),
              (std::vector<std::string>{
                  std::string("showLocalNotification(\"") + gNotificationAP + "\",2880,1)",
                  std::string("showLocalNotification(\"") + gNotificationParts + "\",300,2)"}));
}

}  // namespace
