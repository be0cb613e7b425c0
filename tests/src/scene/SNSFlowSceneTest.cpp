// The Twitter and Facebook share flows against the in-process dev server, with the engine's call
// recorder as the Java side and a settable kit clock: a post that needs no link ends at once, a link
// request fetches a token, opens the sign-in page once and posts again, a refused sign-in ends without a
// second post, an unanswered sign-in times out, a retried failed request keeps the flow waiting, and
// the share menu reports the outcome when the flow pops. The same cases run for both services.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/CAppModalUI2.h"
#include "app/CAppSettings.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "bridge/CKitClock.h"
#include "data/CSystemData.h"
#include "data/CUserData.h"
#include "devserver/DevServer.h"
#include "devserver/GameState.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JavaRecorder.h"
#include "engine/ui/UIText.h"
#include "menu/etc/CMenuTweetsMenu.h"
#include "network/CNetworkManager.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneErrorToTitle.h"
#include "network/CNetworkSceneFactory.h"
#include "scene/CFacebookScene.h"
#include "scene/CMenuSNSScene.h"
#include "scene/CTwitterScene.h"
#include "support/SeedServer.h"
#include "support/TestApp.h"

namespace {

using eng::jni::Answer;
using testing_support::TestApp;

using testing_support::kSeedDevice;
using testing_support::kSeedNetworkId;
constexpr const char* kToken = "devserver-prepare-token";
constexpr char kHome[] = "c4a_home";
constexpr char kStartUpKey[] = "c4a_startup_t";
constexpr auto kReplyLimit = std::chrono::seconds(15);

class CHome : public CSceneBase {};

// The kits' real-time clock, set by the test while alive.
struct TestKitClock {
    TestKitClock() {
        CKitClock::SetSource([this] { return now; });
    }
    ~TestKitClock() { CKitClock::SetSource({}); }
    double now = 1000.0;
};

// The flow's state and whether it holds a sign-in job.
using Sample = std::pair<int, bool>;

template <class Flow>
Sample SampleOf(CSceneBase* scene) {
    auto* flow = dynamic_cast<Flow*>(scene);
    return flow ? Sample{flow->GetState(), flow->GetJob() != nullptr} : Sample{-1, false};
}

// What tells the two flows apart in the cases.
struct Service {
    const char* name;
    const char* flowKey;
    int post;
    int prepare;
    const char* postKey;
    CNetworkManager::nURLAction page;
    const char* pagePath;
    const char* open;
    const char* poll;
    // The Java side's answers of one sign-in that links the account, and of one that is refused.
    std::vector<Answer> linked;
    std::vector<Answer> refused;
    Sample (*sample)(CSceneBase*);
    // The share menu's button handler of the service, and the service's name in its result.
    void (CMenuTweetsMenu::*press)(eng::Ref*);
    const char* word;
};

void PrintTo(const Service& service, std::ostream* out) {
    *out << service.name;
}

const Service kServices[] = {
    {"Twitter",
     CTwitterScene::kSceneKey,
     CNetworkManager::kTwitterShare,
     CNetworkManager::kTwitterPrepare,
     CTwitterScene::kPostKey,
     CNetworkManager::kUrlTwitterAndroid,
     "palvex/twitteroauth_and/index",
     "startTwitterOAuthBrowser",
     "twitterGetResult",
     {0, 1, 1, 1},
     {2, 2, 2},
     &SampleOf<CTwitterScene>,
     &CMenuTweetsMenu::CallbackReleaseButton_Twitter,
     "twitter"},
    {"Facebook",
     CFacebookScene::kSceneKey,
     CNetworkManager::kFacebookShare,
     CNetworkManager::kFacebookPrepare,
     CFacebookScene::kPostKey,
     CNetworkManager::kUrlFacebookAndroid,
     "palvex/facebookauth/android",
     "startFacebookAuthBrowser",
     "FacebookGetResult",
     {0, 1, 1},
     {2, 2, 2},
     &SampleOf<CFacebookScene>,
     &CMenuTweetsMenu::CallbackReleaseButton_Facebook,
     "facebook"},
};

class SNSFlowSceneTest : public ::testing::TestWithParam<Service> {
protected:
    void SetUp() override {
        TestApp::EnsureScene(kHome, &CSceneFactory::Make<CHome>);
        TestApp::EnsureScene(
            kStartUpKey, &IRequestSceneFactoryMethod<CNetworkSceneBase, CNetworkManager::kStartUp, kHome>);
        mJava.setAnswer("getDeviceID", std::string(kSeedDevice));
        ASSERT_NO_FATAL_FAILURE(testing_support::BootAgainstSeedServer(mServer, mApp, mSounds));
        TSingleton<CSystemData>::mpInstance->Data().SetNetworkId(kSeedNetworkId);
        // The seed player, as the start-up brings it, under the share menu.
        Scenes()->_State(kStartUpKey, nullptr, false);
        ASSERT_TRUE(WaitFor([] { return Scenes()->CurrentSceneName() == std::string(kHome); }));
        Scenes()->_State(CMenuSNSTweetsScene::kSceneKey, nullptr, true);
        mServer->ClearRequestLog();
        mJava.clearCalls();
    }
    void TearDown() override { testing_support::ShutDownSeedBoot(mApp, mServer.get()); }

    static CSceneManager* Scenes() { return CSceneManager::mpInstance; }
    void QueueStatuses(std::initializer_list<int> statuses) {
        mServer->WithState([&](devserver::GameState& state) { state.QueueShareStatuses(statuses); });
    }
    void QueueSignIns(const std::vector<std::vector<Answer>>& rounds) {
        std::vector<Answer> answers;
        for (const std::vector<Answer>& round : rounds)
            answers.insert(answers.end(), round.begin(), round.end());
        mJava.queueAnswers(GetParam().poll, answers);
    }

    // Frames with a little real time between them until `done` holds (checked after each frame).
    bool WaitFor(const std::function<bool()>& done) {
        return mApp->StepWithPausesUntil(done, kReplyLimit, std::chrono::milliseconds(1));
    }
    CSceneBase* Flow() const { return Scenes()->SearchScene(GetParam().flowKey); }
    // Pushes the flow as the share menu does and runs it until it is gone; `eachFrame` runs after
    // every frame while it lives. The flow's states with its job, one entry per change, but for the
    // waits on a request.
    std::vector<Sample> RunFlow(const std::function<void()>& eachFrame = {}) {
        Press();
        std::vector<Sample> trace;
        const bool ended = WaitFor([&] {
            CSceneBase* flow = Flow();
            if (!flow) return true;
            const Sample now = GetParam().sample(flow);
            // A loopback reply can land in the frame that sent it: how long the waits last is the
            // server's, so they are left out.
            const bool waiting = now.first == 1 || now.first == 4;
            if (!waiting && (trace.empty() || trace.back() != now)) trace.push_back(now);
            if (eachFrame) eachFrame();
            return false;
        });
        EXPECT_TRUE(ended) << "the flow is still running";
        return trace;
    }
    std::vector<int> SentActions() const { return testing_support::ReceivedActions(*mServer); }
    std::vector<std::string> Opened() const {
        const std::string prefix = std::string(GetParam().open) + "(";
        std::vector<std::string> pages;
        for (const std::string& call : mJava.getCallTexts()) {
            if (call.rfind(prefix, 0) == 0) pages.push_back(call);
        }
        return pages;
    }
    size_t OpenCount() const { return mJava.countCalls(GetParam().open); }
    static CMenuTweetsMenu* Menu() {
        auto* scene =
            dynamic_cast<CMenuSNSTweetsScene*>(Scenes()->SearchScene(CMenuSNSTweetsScene::kSceneKey));
        return scene ? scene->GetController() : nullptr;
    }
    // The service's button of the share menu, which pushes the flow.
    void Press() {
        CMenuTweetsMenu* menu = Menu();
        ASSERT_NE(menu, nullptr);
        (menu->*GetParam().press)(nullptr);
        ASSERT_NE(Flow(), nullptr);
    }
    // The share menu is on top again, its result dialog naming the service and saying whether the post
    // went.
    void ExpectShareMenuShows(bool posted) {
        EXPECT_EQ(Scenes()->CurrentSceneName(), std::string(CMenuSNSTweetsScene::kSceneKey));
        CMenuTweetsMenu* menu = Menu();
        ASSERT_NE(menu, nullptr);
        CAppModalUI2* result = menu->GetResultDialog();
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(result->IsShow());
        const std::string word = GetParam().word;
        EXPECT_EQ(result->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
                  posted ? word + " への投稿しました。\n(スタミナが全回復しました)"
                         : word + " への投稿に\n失敗しました。");
    }
    std::string SignInAddress() const {
        return CNetworkManager::GetURL(GetParam().page) + "?preparetoken=" + kToken;
    }

    testing_support::TempDir mSounds;
    eng::jni::JavaRecorder mJava;
    TestKitClock mClock;
    std::unique_ptr<devserver::DevServer> mServer;
    std::unique_ptr<TestApp> mApp;
};

TEST_P(SNSFlowSceneTest, APostThatNeedsNoLinkEndsAtOnceAndTheMenuReportsItsStatus) {
    const struct {
        int status;
        bool posted;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        mServer->ClearRequestLog();
        QueueStatuses({c.status});
        const std::vector<Sample> trace = RunFlow();
        EXPECT_EQ(SentActions(), std::vector<int>{GetParam().post});
        EXPECT_EQ(OpenCount(), 0u);
        // The post's reply, then straight to the end.
        EXPECT_EQ(trace, (std::vector<Sample>{{2, false}, {8, false}}));
        ExpectShareMenuShows(c.posted);
    }
}

TEST_P(SNSFlowSceneTest, ALinkRequestSignsInOncePerRoundAndPostsAgain) {
    QueueStatuses({2, 0});
    QueueSignIns({GetParam().linked});
    const std::vector<Sample> trace = RunFlow();
    EXPECT_EQ(SentActions(), (std::vector<int>{GetParam().post, GetParam().prepare, GetParam().post}));
    // The page of the service, with the token the prepare reply gave, opened once.
    EXPECT_NE(SignInAddress().find(GetParam().pagePath), std::string::npos) << SignInAddress();
    EXPECT_EQ(Opened(),
              std::vector<std::string>{std::string(GetParam().open) + "(\"" + SignInAddress() + "\")"});
    // The job is made one frame after the prepare reply (state 5, then 6) and lives through state 7
    // only; a linked account posts again from state 0.
    const std::vector<Sample> expected = {{2, false}, {3, false}, {5, false}, {6, false},
                                          {7, true},  {0, false}, {2, false}, {8, false}};
    EXPECT_EQ(trace, expected);
    ExpectShareMenuShows(true);
}

TEST_P(SNSFlowSceneTest, ARefusedSignInEndsWithoutASecondPost) {
    QueueStatuses({2, 0});
    QueueSignIns({GetParam().refused});
    RunFlow();
    EXPECT_EQ(SentActions(), (std::vector<int>{GetParam().post, GetParam().prepare}));
    EXPECT_EQ(OpenCount(), 1u);
    // The post's own status is still the link request: the menu reports a failure.
    ExpectShareMenuShows(false);
}

TEST_P(SNSFlowSceneTest, RoundsGoOnWhileLinkedAndAFourthLinkLeftUnansweredEndsAsAFailure) {
    QueueStatuses({2, 2, 2, 2, 0});
    QueueSignIns({GetParam().linked, GetParam().linked, GetParam().linked});
    bool timedOut = false;
    RunFlow([&] {
        // The fourth sign-in page is open and the player never comes back: the poll's time-out.
        if (!timedOut && OpenCount() == 4) {
            mClock.now += 180.0;
            timedOut = true;
        }
    });
    EXPECT_TRUE(timedOut);
    std::vector<int> rounds;
    for (int round = 0; round < 4; ++round)
        rounds.insert(rounds.end(), {GetParam().post, GetParam().prepare});
    EXPECT_EQ(SentActions(), rounds);
    ExpectShareMenuShows(false);
}

TEST_P(SNSFlowSceneTest, AFailedRequestThatIsRetriedKeepsTheFlowWaiting) {
    devserver::Fault fault = devserver::Fault::HttpStatus(503);
    fault.times = 1;
    mServer->InjectFault(GetParam().post, fault);
    QueueStatuses({0});
    Press();
    auto request = [&] {
        return dynamic_cast<CNetworkSceneBase*>(Scenes()->SearchScene(GetParam().postKey));
    };
    ASSERT_TRUE(WaitFor([&] { return request() && request()->GetMessageDialog() != nullptr; }));
    mApp->StepFrames(60);
    EXPECT_EQ(GetParam().sample(Flow()), (Sample{1, false}));
    EXPECT_EQ(Scenes()->CurrentSceneName(), std::string(GetParam().postKey));
    request()->CallbackReleaseButton_Retry(nullptr);
    ASSERT_TRUE(WaitFor([&] { return Flow() == nullptr; }));
    EXPECT_EQ(SentActions(), (std::vector<int>{GetParam().post, GetParam().post}));
    ExpectShareMenuShows(true);
}

TEST_P(SNSFlowSceneTest, AnEndedFlowUnderAnotherScenePopsOnlyItselfOnceItIsOnTopAgain) {
    QueueStatuses({0});
    bool covered = false;
    RunFlow([&] {
        if (covered || GetParam().sample(Flow()).first != 8) return;
        covered = true;
        Scenes()->_State(kHome, nullptr, true);
        mApp->StepFrames(5);
        EXPECT_EQ(Scenes()->CurrentSceneName(), std::string(kHome));
        EXPECT_EQ(GetParam().sample(Flow()), (Sample{8, false}));
        Scenes()->_PopStable(nullptr);
    });
    EXPECT_TRUE(covered);
    ExpectShareMenuShows(true);
}

// The seven share keys: scene class, flags (none stays under a pushed scene), and for the requests their
// kind, action and no next key (they go back to the flow that pushed them).
TEST(SNSSceneTableTest, EveryShareKeyMakesItsSceneWithItsFlagsAndAction) {
    TestApp app;
    const struct {
        const char* key;
        std::type_index scene;
        int action;  // -1 for the flows and the menu
    } rows[] = {
        {"facebook", typeid(CFacebookScene), -1},
        {"twitter", typeid(CTwitterScene), -1},
        {"menusnstweets", typeid(CMenuSNSTweetsScene), -1},
        {"twitterprepare_t", typeid(CTwitterPrepareNetworkScene), CNetworkManager::kTwitterPrepare},
        {"twittertweet_t", typeid(CTwitterTweetNetworkScene), CNetworkManager::kTwitterShare},
        {"facebookprepare_t", typeid(CFacebookPrepareNetworkScene), CNetworkManager::kFacebookPrepare},
        {"facebook_t", typeid(CFacebookNetworkScene), CNetworkManager::kFacebookShare},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        CSceneBase* scene = CSceneFactory::Create(row.key, nullptr);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(std::type_index(typeid(*scene)), row.scene);
        EXPECT_EQ(scene->mFlags, 0u);
        auto* request = dynamic_cast<CNetworkSceneBase*>(scene);
        EXPECT_EQ(request != nullptr, row.action >= 0);
        if (request) {
            EXPECT_NE(dynamic_cast<CNetworkSceneErrorToTitle*>(scene), nullptr);
            EXPECT_EQ(request->GetAction(), row.action);
            EXPECT_EQ(request->GetNextKey(), nullptr);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Services, SNSFlowSceneTest, ::testing::ValuesIn(kServices),
                         [](const ::testing::TestParamInfo<Service>& info) { return info.param.name; });

}  // namespace
