// The purchase kit facade and the two sign-ins with the engine's call recorder in place of the Java side
// and a set real-time clock: the start-up poll and its time-out, a missing method, how a sign-in reads
// the Java side's answers, its page address, and its time-out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitClockFixture.h"
#include "bridge/CFacebookAuth.h"
#include "bridge/CJavaAccessor.h"
#include "bridge/CTwitter.h"
#include "bridge/PalvexPurchase.h"
#include "engine/jni/JavaRecorder.h"
#include "support/TestSupport.h"

namespace {

using bridge_test::TestKitClock;
using eng::jni::Answer;
using eng::jni::JavaRecorder;
using Calls = std::vector<std::string>;

TEST(PalvexPurchaseTest, TheStartUpIsPolledOnceAFrameUntilTheKitIsReady) {
    JavaRecorder java;
    TestKitClock clock;
    java.queueAnswers("PalvexPurchaseIsInitializeBusy", {true, true});
    PalvexPurchase::InitializeLibrary();
    EXPECT_EQ(java.getCallTexts(), (Calls{"PalvexPurchaseInitializeHelper()"}));
    EXPECT_EQ(java.getCalls()[0].signature, "()V");
    EXPECT_EQ(PalvexPurchase::WaitInitializeLibrary(), PalvexPurchase::kInitBusy);
    clock.now += 9.0;
    EXPECT_EQ(PalvexPurchase::WaitInitializeLibrary(), PalvexPurchase::kInitBusy);
    EXPECT_EQ(PalvexPurchase::WaitInitializeLibrary(), PalvexPurchase::kInitReady);
    EXPECT_EQ(java.countCalls("PalvexPurchaseIsInitializeBusy"), 3u);
    // Ready stays ready without asking again.
    EXPECT_EQ(PalvexPurchase::WaitInitializeLibrary(), PalvexPurchase::kInitReady);
    EXPECT_EQ(java.countCalls("PalvexPurchaseIsInitializeBusy"), 3u);
    PalvexPurchase::Finalize();
}

TEST(PalvexPurchaseTest, AKitThatStaysBusyTimesOutAfterTenRealSeconds) {
    JavaRecorder java;
    TestKitClock clock;
    testing_support::LogCapture log;
    java.setAnswer("PalvexPurchaseIsInitializeBusy", true);
    PalvexPurchase::InitializeLibrary();
    clock.now += 9.99;
    EXPECT_EQ(PalvexPurchase::WaitInitializeLibrary(), PalvexPurchase::kInitBusy);
    EXPECT_FALSE(log.HasErrors());
    clock.now += 0.01;
    EXPECT_EQ(PalvexPurchase::WaitInitializeLibrary(), PalvexPurchase::kInitTimedOut);
    EXPECT_TRUE(log.HasErrors());
    // It stays not ready even once the kit stops being busy, until it is started again.
    java.setAnswer("PalvexPurchaseIsInitializeBusy", false);
    EXPECT_EQ(PalvexPurchase::WaitInitializeLibrary(), PalvexPurchase::kInitTimedOut);
    PalvexPurchase::InitializeLibrary();
    EXPECT_EQ(PalvexPurchase::WaitInitializeLibrary(), PalvexPurchase::kInitReady);
    // After Finalize nothing was started: a poll is refused.
    PalvexPurchase::Finalize();
    EXPECT_EQ(PalvexPurchase::WaitInitializeLibrary(), PalvexPurchase::kInitTimedOut);
}

TEST(PalvexPurchaseTest, MissingMethodsReadAsTheirDefaults) {
    JavaRecorder java;
    for (const char* method : {"PalvexPurchaseGetPurchaseState", "PalvexPurchaseGetErrorCode",
                               "PalvexPurchaseGetProductId", "PalvexPurchaseCheckRestorePurchase"}) {
        java.setMissing(method);
    }
    // The shop keeps waiting on a state that is none of its outcomes.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(PalvexPurchase::GetPurchaseState(), 0);
    EXPECT_EQ(PalvexPurchase::GetErrorCode(), 0);
    EXPECT_EQ(PalvexPurchase::GetProductId(), "");
    EXPECT_FALSE(PalvexPurchase::IsRestorePurchase());
    // An untreated transaction is never reported, whatever the Java side would answer.
    java.setAnswer("PalvexPurchaseIsUntreatedTransaction", true);
    EXPECT_FALSE(PalvexPurchase::IsUntreatedTransaction());
    PalvexPurchase::ExecUnTreatedTramsaction();
    EXPECT_TRUE(java.getCalls().empty());
}

// A sign-in stepped frame by frame until it is idle again, at most `frames` steps.
template <class T>
int StepUntilIdle(T& signIn, int frames) {
    int steps = 0;
    while (signIn.IsProcesse() && steps < frames) {
        signIn.Update();
        ++steps;
    }
    return steps;
}

TEST(SignInTest, TwitterTakesTheThirdReadOfANonZeroAnswer) {
    struct Case {
        std::vector<int32_t> answers;
        int result;
    };
    const std::vector<Case> cases = {
        {{0, 0, 1, 1, 1}, 1},
        {{0, 2, 2, 2}, 2},
        {{5, 6, 1}, 1},  // only the third read counts
        {{1, 1, 3}, 3},
    };
    for (const Case& c : cases) {
        JavaRecorder java;
        std::vector<Answer> queued(c.answers.begin(), c.answers.end());
        java.queueAnswers("twitterGetResult", queued);
        CTwitter twitter("http://127.0.0.1/tw", "T");
        twitter.StartOAuth();
        StepUntilIdle(twitter, 20);
        EXPECT_FALSE(twitter.IsProcesse());
        EXPECT_EQ(twitter.GetResult(), c.result) << "answers from " << c.answers[0];
        EXPECT_EQ(java.countCalls("twitterGetResult"), c.answers.size());
        EXPECT_EQ(java.countCalls("startTwitterOAuthBrowser"), 1u);
    }
}

TEST(SignInTest, FacebookTakesASecondOneAtOnceElseTheThirdRead) {
    struct Case {
        std::vector<int32_t> answers;
        int result;
        size_t reads;
    };
    const std::vector<Case> cases = {
        {{0, 1, 1}, 1, 3}, {{3, 1}, 1, 2}, {{1, 2, 7}, 7, 3}, {{0, 0, 2, 2, 2}, 2, 5}, {{2, 3, 1}, 1, 3},
    };
    for (const Case& c : cases) {
        JavaRecorder java;
        java.queueAnswers("FacebookGetResult", std::vector<Answer>(c.answers.begin(), c.answers.end()));
        CFacebookAuth facebook("http://127.0.0.1/fb", "T");
        facebook.StartOAuth();
        StepUntilIdle(facebook, 20);
        EXPECT_FALSE(facebook.IsProcesse());
        EXPECT_EQ(facebook.GetResult(), c.result) << "answers from " << c.answers[0];
        EXPECT_EQ(java.countCalls("FacebookGetResult"), c.reads);
    }
}

TEST(SignInTest, TheTokenIsUrlEncodedInThePageAddress) {
    JavaRecorder java;
    CTwitter plain("http://127.0.0.1:8080/v10000/twitter", "a1B2c3");
    plain.StartOAuth();
    plain.Update();
    CFacebookAuth odd("http://127.0.0.1:8080/v10000/facebook", "a b&c=d/é");
    odd.StartOAuth();
    odd.Update();
    EXPECT_EQ(java.getCallTexts(),
              (Calls{"startTwitterOAuthBrowser(\"http://127.0.0.1:8080/v10000/twitter?preparetoken=a1B2c3\")",
                     "startFacebookAuthBrowser(\"http://127.0.0.1:8080/v10000/facebook?preparetoken="
                     "a%20b%26c%3Dd%2F%C3%A9\")"}));
}

TEST(SignInTest, AnUnansweredPollEndsWithResultZeroAfterTheTimeOut) {
    JavaRecorder java;
    TestKitClock clock;
    CTwitter twitter("http://127.0.0.1/tw", "T");
    CFacebookAuth facebook("http://127.0.0.1/fb", "T");
    twitter.StartOAuth();
    facebook.StartOAuth();
    twitter.Update();
    facebook.Update();
    clock.now += 179.9;
    twitter.Update();
    facebook.Update();
    EXPECT_TRUE(twitter.IsProcesse());
    EXPECT_TRUE(facebook.IsProcesse());
    clock.now += 0.1;
    twitter.Update();
    facebook.Update();
    EXPECT_FALSE(twitter.IsProcesse());
    EXPECT_FALSE(facebook.IsProcesse());
    EXPECT_EQ(twitter.GetResult(), 0);
    EXPECT_EQ(facebook.GetResult(), 0);
    // A fresh start waits its own full time again.
    twitter.StartOAuth();
    twitter.Update();
    clock.now += 100.0;
    twitter.Update();
    EXPECT_TRUE(twitter.IsProcesse());
}

TEST(SignInTest, APostRequestStartsASignInOnlyWhileIdle) {
    JavaRecorder java;
    CTwitter twitter("http://127.0.0.1/tw", "T");
    twitter.PostMessageRq("first");
    EXPECT_EQ(twitter.GetState(), CTwitter::kStateStart);
    EXPECT_EQ(twitter.GetMessage(), "first");
    twitter.Update();
    twitter.PostMessageRq("second");
    EXPECT_EQ(twitter.GetState(), CTwitter::kStateWait);
    EXPECT_EQ(twitter.GetMessage(), "first");
    EXPECT_EQ(java.countCalls("startTwitterOAuthBrowser"), 1u);
    EXPECT_EQ(java.countCalls("twitterPostMessage"), 0u);  // the message is the posting request's
}

}  // namespace
