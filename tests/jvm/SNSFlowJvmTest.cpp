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
#include "app/CAppModalUI2.h"
#include "app/CAppSettings.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "devserver/DevServer.h"
#include "devserver/GameState.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JavaCall.h"
#include "engine/ui/UIText.h"
#include "menu/etc/CMenuTweetsMenu.h"
#include "network/CNetworkManager.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneFactory.h"
#include "scene/CFacebookScene.h"
#include "scene/CMenuSNSScene.h"
#include "scene/CTwitterScene.h"
#include "support/SeedServer.h"
#include "support/TestApp.h"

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
    // The share menu's button handler of the service, and the service's name in its result.
    void (CMenuTweetsMenu::*press)(eng::Ref*);
    const char* word;
};

void PrintTo(const Service& service, std::ostream* out) {
    *out << service.name;
}

const Service kServices[] = {
    {"Twitter", CTwitterScene::kSceneKey, CNetworkManager::kTwitterShare, CNetworkManager::kTwitterPrepare,
     CNetworkManager::kUrlTwitterAndroid, "startTwitterOAuthBrowser", "twitterGetResult",
     &CMenuTweetsMenu::CallbackReleaseButton_Twitter, "twitter"},
    {"Facebook", CFacebookScene::kSceneKey, CNetworkManager::kFacebookShare,
     CNetworkManager::kFacebookPrepare, CNetworkManager::kUrlFacebookAndroid, "startFacebookAuthBrowser",
     "FacebookGetResult", &CMenuTweetsMenu::CallbackReleaseButton_Facebook, "facebook"},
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
    }
    void TearDown() override { testing_support::ShutDownSeedBoot(mApp, mServer.get()); }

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
    static CMenuTweetsMenu* Menu() {
        auto* scene =
            dynamic_cast<CMenuSNSTweetsScene*>(Scenes()->SearchScene(CMenuSNSTweetsScene::kSceneKey));
        return scene ? scene->GetController() : nullptr;
    }
    // The text of the share menu's result dialog ("" when it shows none).
    static std::string Shown() {
        CMenuTweetsMenu* menu = Menu();
        CAppModalUI2* result = menu ? menu->GetResultDialog() : nullptr;
        return result ? result->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue() : std::string();
    }

    testing_support::TempDir mSounds;
    std::unique_ptr<devserver::DevServer> mServer;
    std::unique_ptr<TestApp> mApp;
};

TEST_P(SNSFlowJvmTest, ALinkRequestOpensTheSignInPageOnceAndPostsAgainOnlyWhenLinked) {
    const struct {
        int32_t answer;  // the stand-in's sign-in result, after a few unanswered polls
        bool postsAgain;
        const char* shown;  // after the service's name
    } cases[] = {
        {1, true, " への投稿しました。\n(スタミナが全回復しました)"},
        {2, false, " への投稿に\n失敗しました。"}};  // the refused case last: it leaves a status queued
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        mServer->ClearRequestLog();
        ResetStandIns();
        SetInt((std::string(GetParam().poll) + ".delay").c_str(), 3);
        SetInt(GetParam().poll, c.answer);
        mServer->WithState([](devserver::GameState& state) { state.QueueShareStatuses({2, 0}); });
        CMenuTweetsMenu* menu = Menu();
        ASSERT_NE(menu, nullptr);
        (menu->*GetParam().press)(nullptr);
        ASSERT_TRUE(WaitFor([&] { return Scenes()->SearchScene(GetParam().flowKey) == nullptr; }));
        std::vector<int> expected = {GetParam().post, GetParam().prepare};
        if (c.postsAgain) expected.push_back(GetParam().post);
        EXPECT_EQ(SentActions(), expected);
        const std::string address =
            CNetworkManager::GetURL(GetParam().page) + "?preparetoken=devserver-prepare-token";
        EXPECT_EQ(Opened(), std::vector<std::string>{std::string(GetParam().open) + "(\"" + address + "\")"});
        EXPECT_EQ(Scenes()->CurrentSceneName(), std::string(CMenuSNSTweetsScene::kSceneKey));
        EXPECT_EQ(Shown(), GetParam().word + std::string(c.shown));
    }
}

INSTANTIATE_TEST_SUITE_P(Services, SNSFlowJvmTest, ::testing::ValuesIn(kServices),
                         [](const ::testing::TestParamInfo<Service>& info) { return info.param.name; });

}  // namespace
