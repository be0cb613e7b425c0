// The Twitter and Facebook share flows through a real JVM into the Java stand-ins, against the
// in-process dev server: a post that asks for the account link fetches the token, opens the service's
// sign-in page once through the stand-in and, once the stand-in reports the link, posts again; a
// refused sign-in ends without a second post. The share menu reports the outcome when the flow pops.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "JvmTestSupport.h"
#include "app/CAppSettings.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "devserver/DevServer.h"
#include "devserver/GameState.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JavaCall.h"
#include "network/CNetworkManager.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneFactory.h"
#include "scene/CFacebookScene.h"
#include "scene/CMenuSNSScene.h"
#include "scene/CTwitterScene.h"
#include "support/SeedServer.h"
#include "support/TestApp.h"
#include "ui/CStandInScreen.h"

namespace {

using namespace jvm_tests;
using testing_support::TestApp;
namespace jni = eng::jni;

using testing_support::kSeedDevice;
constexpr char kHome[] = "c4a_jvm_home";
constexpr char kStartUpKey[] = "c4a_jvm_startup_t";
constexpr auto kReplyLimit = std::chrono::seconds(15);

class CHome : public CSceneBase {};

void SetInt(const char* key, int32_t value) {
    jni::CallStaticVoid(kActivity, "standInSetInt", "(Ljava/lang/String;I)V", {key, value});
}
void SetText(const char* key, const char* value) {
    jni::CallStaticVoid(kActivity, "standInSetString", "(Ljava/lang/String;Ljava/lang/String;)V",
                        {key, value});
}

struct Service {
    const char* name;
    const char* flowKey;
    int post;
    int prepare;
    CNetworkManager::nURLAction page;
    const char* open;
    const char* poll;
};

void PrintTo(const Service& service, std::ostream* out) {
    *out << service.name;
}

const Service kServices[] = {
    {"Twitter", CTwitterScene::kSceneKey, CNetworkManager::kTwitterShare, CNetworkManager::kTwitterPrepare,
     CNetworkManager::kUrlTwitterAndroid, "startTwitterOAuthBrowser", "twitterGetResult"},
    {"Facebook", CFacebookScene::kSceneKey, CNetworkManager::kFacebookShare,
     CNetworkManager::kFacebookPrepare, CNetworkManager::kUrlFacebookAndroid, "startFacebookAuthBrowser",
     "FacebookGetResult"},
};

class SNSFlowJvmTest : public ::testing::TestWithParam<Service> {
protected:
    void SetUp() override {
        if (!StartVM()) GTEST_SKIP() << "no Java stand-ins (JDK missing or VM did not start)";
        ResetStandIns();
        SetText("getDeviceID", kSeedDevice);
        TestApp::EnsureScene(kHome, &CSceneFactory::Make<CHome>);
        TestApp::EnsureScene(
            kStartUpKey, &IRequestSceneFactoryMethod<CNetworkSceneBase, CNetworkManager::kStartUp, kHome>);
        ASSERT_NO_FATAL_FAILURE(testing_support::BootAgainstSeedServer(mServer, mApp, mSounds));
        // The seed player, as the start-up brings it, under the share menu.
        Scenes()->_State(kStartUpKey, nullptr, false);
        ASSERT_TRUE(WaitFor([] { return Scenes()->CurrentSceneName() == std::string(kHome); }));
        Scenes()->_State(CMenuSNSTweetsScene::kSceneKey, nullptr, true);
        mServer->ClearRequestLog();
        ResetStandIns();
        CStandInScreen::ClearCalls();
    }
    void TearDown() override {
        testing_support::ShutDownSeedBoot(mApp, mServer.get());
        CStandInScreen::ClearCalls();
    }

    static CSceneManager* Scenes() { return CSceneManager::mpInstance; }
    bool WaitFor(const std::function<bool()>& done) {
        return mApp->StepWithPausesUntil(done, kReplyLimit, std::chrono::milliseconds(1));
    }
    std::vector<int> SentActions() const { return testing_support::ReceivedActions(*mServer); }
    std::vector<std::string> Opened() const {
        const std::string prefix = std::string(GetParam().open) + "(";
        std::vector<std::string> pages;
        for (const std::string& call : GetCalls(kActivity)) {
            if (call.rfind(prefix, 0) == 0) pages.push_back(call);
        }
        return pages;
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const CStandInScreen::tCall& call : CStandInScreen::GetCalls()) {
            if (call.mClass == "CMenuTweetsMenu" && call.mOperation == "ReInitialize")
                shown.push_back(call.mArgument);
        }
        return shown;
    }

    testing_support::TempDir mSounds;
    std::unique_ptr<devserver::DevServer> mServer;
    std::unique_ptr<TestApp> mApp;
};

TEST_P(SNSFlowJvmTest, ALinkRequestOpensTheSignInPageOnceAndPostsAgainOnlyWhenLinked) {
    const struct {
        int32_t answer;  // the stand-in's sign-in result, after a few unanswered polls
        bool postsAgain;
        const char* shown;
    } cases[] = {{1, true, "success"},
                 {2, false, "failure"}};  // the refused case last: it leaves a status queued
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        mServer->ClearRequestLog();
        ResetStandIns();
        CStandInScreen::ClearCalls();
        SetInt((std::string(GetParam().poll) + ".delay").c_str(), 3);
        SetInt(GetParam().poll, c.answer);
        mServer->WithState([](devserver::GameState& state) { state.QueueShareStatuses({2, 0}); });
        Scenes()->_State(GetParam().flowKey, nullptr, true);
        ASSERT_TRUE(WaitFor([&] { return Scenes()->SearchScene(GetParam().flowKey) == nullptr; }));
        std::vector<int> expected = {GetParam().post, GetParam().prepare};
        if (c.postsAgain) expected.push_back(GetParam().post);
        EXPECT_EQ(SentActions(), expected);
        const std::string address =
            CNetworkManager::GetURL(GetParam().page) + "?preparetoken=devserver-prepare-token";
        EXPECT_EQ(Opened(), std::vector<std::string>{std::string(GetParam().open) + "(\"" + address + "\")"});
        EXPECT_EQ(Scenes()->CurrentSceneName(), std::string(CMenuSNSTweetsScene::kSceneKey));
        EXPECT_EQ(Shown(), std::vector<std::string>{c.shown});
    }
}

INSTANTIATE_TEST_SUITE_P(Services, SNSFlowJvmTest, ::testing::ValuesIn(kServices),
                         [](const ::testing::TestParamInfo<Service>& info) { return info.param.name; });

}  // namespace
