// The quest result and the fatal-error road over the real boot against the in-process dev server:
// "QuestReward_t" reports the quest's end, sends its analytics in order and goes on to "QuestReward",
// whose result screen gets the re-entries and whose entry switches the recording icon; a request the
// server answers with the device-id error leads through "fatalerrorscene" (its connecting dialog one
// frame) and "fatalerroraskid_t" (action 48) to "asknumberdialogscene", above the failed request.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSettings.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "bridge/C5Rocks.h"
#include "bridge/CRec.h"
#include "bridge/FiveRocksBridge.h"
#include "data/CSystemData.h"
#include "data/CUserData.h"
#include "data/tCardParam.h"
#include "devserver/DevServer.h"
#include "devserver/GameState.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JavaRecorder.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIText.h"
#include "engine/ui/Widget.h"
#include "network/CNetworkSceneAllowTheError.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneFactory.h"
#include "network/CNetworkSceneFade.h"
#include "scene/CFatalErrorScene.h"
#include "scene/CQuestRewardScene.h"
#include "support/SeedServer.h"
#include "support/TestApp.h"
#include "ui/CStandInScreen.h"
#include "ui/quest/CUIQuestReward.h"

namespace {

using testing_support::TestApp;
using Calls = std::vector<std::string>;

using testing_support::kSeedDevice;
using testing_support::kSeedNetworkId;
using testing_support::kSeedUserId;
// Upper bound in real time on each wait. The tests assert the result of their waits, so a reply
// that does not come within it fails the test instead of hanging the run.
constexpr auto kReplyLimit = std::chrono::seconds(15);

constexpr char kHome[] = "c1_home";
constexpr char kStartUpKey[] = "c1_startup_t";
// This key and kFadeKey both run the kPresent action. They differ only in the scene class that
// handles the reply, which is what the device-id error test compares.
constexpr char kAllowKey[] = "c1_allow_t";
constexpr char kFadeKey[] = "c1_fade_t";

// Adds nothing to the base scene. It stands in for the boot scene and for home, so the stacks
// under test hold no behaviour of their own at the bottom.
class CPlain : public CSceneBase {};

// Builds the text the kit's record holds for a tracked event, which the tests compare as whole
// strings. Numbers are passed as text and quoted too, so seven turns read "7" with the quotes;
// nothing is escaped.
std::string Event(const char* category, const char* name, const std::string& first,
                  const std::string& second) {
    return std::string("trackEvent(\"") + category + "\",\"" + name + "\",\"" + first + "\",\"" + second +
           "\")";
}

// The record the kit keeps for a call, made by calling the front once on its own (the kit's record is
// emptied before and after).
Calls Recorded(const std::function<void()>& call) {
    // This also wipes calls made earlier by the code under test, so a test must copy GetCalls()
    // before anything that comes through here, ExpectedEvents included.
    fiverocks::FiveRocksBridge::Reset();
    call();
    Calls made = fiverocks::FiveRocksBridge::GetCalls();
    fiverocks::FiveRocksBridge::Reset();
    return made;
}

// Boots the real app against a seed server and leaves it standing on kHome with the seed player's
// data loaded and the request and analytics logs empty. Each test then pushes a scene on top and
// compares the stack, the server's log and the kit's record.
class QuestResultAndFatalErrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* key : {CStartup::kBootSceneKey, kHome})
            TestApp::EnsureScene(key, &CSceneFactory::Make<CPlain>);
        // The last template argument is the scene that follows a successful reply, which is why
        // SetUp finds itself on kHome again after the start-up request. The two kPresent keys
        // below name no next scene.
        TestApp::EnsureScene(
            kStartUpKey, &IRequestSceneFactoryMethod<CNetworkSceneBase, CNetworkManager::kStartUp, kHome>);
        TestApp::EnsureScene(
            kAllowKey, &IRequestSceneFactoryMethod<CNetworkSceneAllowTheError, CNetworkManager::kPresent>);
        TestApp::EnsureScene(kFadeKey,
                             &IRequestSceneFactoryMethod<CNetworkSceneFade, CNetworkManager::kPresent>);
        mServer = testing_support::StartSeedServer();
        ASSERT_TRUE(mServer);
        // Both answers are set before Boot(), so whatever the start asks of the Java side already
        // gets them.
        mRecorder.setAnswer("getDeviceID", std::string(kSeedDevice));
        mRecorder.setAnswer("isSupported", true);
        mApp = std::make_unique<TestApp>();
        // The directory comes first because an ofstream does not create missing parents. The
        // stream is a temporary that closes at the end of its statement, so the three-byte
        // placeholder is complete on disk before the app boots.
        std::filesystem::create_directories(mSounds.GetPath() / "Sound/se");
        std::ofstream(mSounds.File(CNetworkSceneBase::kSoundOK)) << "mp3";
        eng::FileUtils::instance()->setSearchPaths(
            {testing_support::BuiltContentDir().string(), mSounds.GetPath().string()});
        mApp->Boot();
        ASSERT_TRUE(mApp->StepUntilScene(CStartup::kBootSceneKey, 5));
        // The network id is set once the boot has created the system data, and before the start-up
        // request is sent.
        TSingleton<CSystemData>::mpInstance->Data().SetNetworkId(kSeedNetworkId);
        Scenes()->_State(kHome, nullptr, false);
        // The seed player's cards, ships and items, as the server has them.
        Scenes()->_State(kStartUpKey, nullptr, false);
        ASSERT_TRUE(
            WaitFor([] { return CNetworkManager::mpInstance->GetAction() == CNetworkManager::kActionNone; }));
        ASSERT_EQ(mApp->CurrentScene(), kHome);
        // A filled card list shows that the reply was taken in. The deck sums and averages below
        // depend on it.
        ASSERT_FALSE(User().mCard.mCardList.empty());
        // The start-up request is already in the log here. Without this, the test that expects
        // exactly one request would count two.
        mServer->ClearRequestLog();
        fiverocks::FiveRocksBridge::Reset();
        CStandInScreen::ClearCalls();
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so both pointers can still
        // be null at this point.
        testing_support::ShutDownSeedBoot(mApp, mServer.get());
        // The kit's record is reached through static calls and outlives the fixture, so it is
        // emptied for the next test.
        fiverocks::FiveRocksBridge::Reset();
    }

    static CSceneManager* Scenes() { return CSceneManager::mpInstance; }
    static CUserData& User() { return *TSingleton<CUserData>::mpInstance; }
    std::vector<std::string> Stack() const {
        // Names run from the bottom of the stack to the top, so the last one is the current scene.
        std::vector<std::string> names;
        for (CSceneBase* scene : Scenes()->GetStack()) names.push_back(scene->mName);
        return names;
    }
    // Frames with a little real time between them until `done` holds (checked after each frame).
    bool WaitFor(const std::function<bool()>& done) {
        return mApp->StepWithPausesUntil(done, kReplyLimit, std::chrono::milliseconds(2));
    }
    bool WaitForScene(const std::string& key) {
        return WaitFor([&] { return mApp->CurrentScene() == key; });
    }
    // A quest session the server and the client agree on.
    void StartQuest(int rank, uint32_t turns) {
        // The assertion inside returns from the lambda only. If the player is missing the test is
        // marked failed, but the client half below is still filled in.
        mServer->WithState([rank](devserver::GameState& state) {
            devserver::Player* player = state.FindByUserId(kSeedUserId);
            ASSERT_NE(player, nullptr);
            player->questMap = "mp0001";
            player->questId = "qu00001";
            player->questRank = rank;
        });
        tQuestGameData& quest = User().mQuestGame;
        quest.mMapId = "mp0001";
        quest.mQuestId = "qu00001";
        quest.mRank = rank;
        // Only the client is given the turn count, so the turn event can take it from nowhere but
        // this session data.
        quest.mTurnNum = turns;
    }
    // What the hook must send for the player data as the reply left it; `levels` are the deck's cards.
    Calls ExpectedEvents(const std::vector<std::pair<const char*, unsigned>>& deck, const char* label,
                         uint32_t turns) {
        // The check in the loop is an EXPECT because ASSERT macros cannot be used in a function
        // that returns a value. An unknown card fails the test and adds nothing to the sum.
        uint32_t sum = 0;
        for (const auto& [id, level] : deck) {
            const tCardParam* card = tCardParam::Find(id);
            EXPECT_NE(card, nullptr) << id;
            if (card) sum += card->Attack(level);
        }
        int32_t hardness = 0;
        User().mShip.Culc(User().mStatus.mShipDeckNo, nullptr, &hardness, nullptr);
        // Order matters, since the lists are compared element by element: gold cohort, quest
        // clear, attack, defence, turns, then gem cohort. The cohort calls are recorded from
        // C5Rocks itself, so their grouping is not repeated here. Money and gems are read now,
        // after the reply has updated them.
        Calls expected =
            Recorded([&] { C5Rocks::userGoldCohort(static_cast<uint32_t>(User().mStatus.mMoney)); });
        expected.push_back(Event("クエスト", "クリア", "qu00001", label));
        // The sum is divided by five slots however many cards the deck has, and the integer
        // division drops the remainder before the value is grouped.
        expected.push_back(
            Event("クエストクリア", "攻撃力", "qu00001", C5Rocks::getGroup(20000, 1000, sum / 5)));
        expected.push_back(Event("クエストクリア", "防御力", "qu00001", std::to_string(hardness)));
        expected.push_back(Event("クエストクリア", "ターン数", "qu00001", std::to_string(turns)));
        const Calls gems = Recorded([&] { C5Rocks::userGemCohort(static_cast<uint32_t>(User().GetGem())); });
        expected.insert(expected.end(), gems.begin(), gems.end());
        return expected;
    }

    // Members are destroyed in reverse order, so the app goes before the server, the Java recorder
    // and the sound folder it runs on. Keep that order when adding a member.
    testing_support::TempDir mSounds;
    eng::jni::JavaRecorder mRecorder;
    std::unique_ptr<devserver::DevServer> mServer;
    std::unique_ptr<TestApp> mApp;
};

TEST_F(QuestResultAndFatalErrorTest, TheQuestEndSendsItsEventsInOrderAndOpensTheResult) {
    StartQuest(2, 7);
    eng::Node* passed = eng::Node::create();
    // The test holds its own reference while frames run, so the parameter stays alive until the
    // result scene is up; the release below balances it.
    passed->retain();
    ASSERT_NE(Scenes()->_State(CQuestRewardNetworkScene::kSceneKey, passed, true), nullptr);
    ASSERT_TRUE(WaitForScene(CQuestRewardScene::kSceneKey));
    passed->release();
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, CQuestRewardScene::kSceneKey}));
    const std::vector<devserver::RequestRecord> log = mServer->GetRequestLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].accepted) << log[0].error;
    EXPECT_EQ(log[0].action, CNetworkManager::kQuestEnd);

    // Copied before ExpectedEvents runs, because that helper empties the record while building its
    // list.
    const Calls sent = fiverocks::FiveRocksBridge::GetCalls();
    EXPECT_EQ(sent,
              ExpectedEvents({{"cd0001", 15}, {"cd0002", 12}, {"cd0003", 10}, {"cd0004", 9}, {"cd0010", 5}},
                             "超ハード", 7));
    auto* reward = dynamic_cast<CQuestRewardScene*>(Scenes()->GetStack().back());
    ASSERT_TRUE(reward && reward->GetController());
    EXPECT_NE(reward->GetController()->GetPanel(), nullptr);
}

TEST_F(QuestResultAndFatalErrorTest, ADeckOfThreeCardsAveragesOverFiveSlots) {
    // Two cards leave deck 0 on the server, which the reply carries back.
    mServer->WithState([](devserver::GameState& state) {
        devserver::Player* player = state.FindByUserId(kSeedUserId);
        ASSERT_NE(player, nullptr);
        // Takes the cards with serials 4 and 5 out of deck 0 on the server only. The client still
        // has the full deck when the request starts, so the three-card result can match only if
        // the average is taken after the reply.
        for (int serial : {4, 5}) player->FindCard(serial)->decks[0] = -1;
    });
    StartQuest(0, 3);
    Scenes()->_State(CQuestRewardNetworkScene::kSceneKey, nullptr, true);
    ASSERT_TRUE(WaitForScene(CQuestRewardScene::kSceneKey));
    const Calls sent = fiverocks::FiveRocksBridge::GetCalls();
    EXPECT_EQ(sent, ExpectedEvents({{"cd0001", 15}, {"cd0002", 12}, {"cd0003", 10}}, "ノーマル", 3));
    // Checks the average directly as well, for deck 0. With attacks of 100, 110 and 95, for
    // example, the result would be 305 / 5 = 61, not the 101 of a division by three.
    EXPECT_EQ(CQuestRewardNetworkScene::AverageDeckAttack(0),
              (tCardParam::Find("cd0001")->Attack(15) + tCardParam::Find("cd0002")->Attack(12) +
               tCardParam::Find("cd0003")->Attack(10)) /
                  5);
}

TEST_F(QuestResultAndFatalErrorTest, TheResultSwitchesTheRecordingIconAndTakesReEntry) {
    CRecST* rec = CRecST::mpInstance;
    ASSERT_NE(rec, nullptr);
    // Puts the battle icon up first, so that the change to the reward icon on entry can be seen.
    ASSERT_TRUE(rec->recBattle(false));
    ASSERT_NE(rec->GetOverlayLayer(), nullptr);
    ASSERT_EQ(rec->GetCurrentIcon(),
              rec->GetOverlayLayer()->getWidgetByName(CRec::kImageNames[CRec::kIconBattle]));
    // The result scene is pushed directly, without the quest-end request, so the icon change is
    // tied to entering this scene.
    auto* scene =
        dynamic_cast<CQuestRewardScene*>(Scenes()->_State(CQuestRewardScene::kSceneKey, nullptr, true));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(rec->GetCurrentIcon(),
              rec->GetOverlayLayer()->getWidgetByName(CRec::kImageNames[CRec::kIconReward]));
    ASSERT_TRUE(scene->GetController() && scene->GetController()->GetPanel());
    EXPECT_FALSE(scene->GetController()->GetPanel()->IsNext());
    // Back from a scene pushed on it, the result screen moves on.
    Scenes()->_State(kHome, nullptr, true);
    Scenes()->_PopStable(nullptr);
    EXPECT_TRUE(scene->GetController()->GetPanel()->IsNext());
    rec->recCancel();
    Scenes()->_PopRepeatStable(kHome, nullptr);
}

TEST_F(QuestResultAndFatalErrorTest, ADeviceIdErrorOnAnyRequestLeadsToTheInquiryAboveIt) {
    struct Case {
        const char* key;
        // A function rather than a ready object, so each parameter is created when its request is
        // pushed and not many frames earlier, when the table is built.
        std::function<eng::Ref*()> param;
    };
    const std::vector<Case> cases = {
        {CQuestRewardNetworkScene::kSceneKey, [] { return nullptr; }},
        {kAllowKey,
         [] { return CNetworkSceneAllowTheError::CParam::create(nullptr, nullptr, nullptr, nullptr, ""); }},
        {kFadeKey, [] { return CNetworkSceneFade::CParam::create(nullptr, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        devserver::Fault ask = devserver::Fault::ServerError(1015);
        // Applies once, so the case's own request uses it up and the inquiry-id request that
        // follows is answered normally.
        ask.times = 1;
        // Removes the delay left from the previous case before both faults are set again.
        mServer->ClearFaults();
        mServer->InjectFault(devserver::kAnyAction, ask);
        // A loopback reply can land in the very frame the inquiry-id request is sent on a loaded machine;
        // held back a little, the frame of the hand-over shows the request itself.
        mServer->InjectFault(CNetworkManager::kStartUpAsk,
                             devserver::Fault::Delay(std::chrono::milliseconds(200)));
        mServer->ClearRequestLog();
        fiverocks::FiveRocksBridge::Reset();
        Scenes()->_State(c.key, c.param(), true);
        ASSERT_TRUE(WaitForScene(CFatalErrorDoAsk::kSceneKey));
        EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, c.key, CFatalErrorDoAsk::kSceneKey}));
        auto* doAsk = dynamic_cast<CFatalErrorDoAsk*>(Scenes()->GetStack().back());
        ASSERT_NE(doAsk, nullptr);
        ASSERT_NE(doAsk->GetController(), nullptr);
        CAppModalUI2* connecting = doAsk->GetController()->GetDialog();
        ASSERT_NE(connecting, nullptr);
        EXPECT_EQ(connecting->GetLayoutType(), CAppModalUI2::kUILoading);
        EXPECT_EQ(connecting->getZOrder(), CAppModalUI2::kZorderTopmost);
        EXPECT_TRUE(connecting->IsShow());
        EXPECT_NE(connecting->GetWidgetByName(CFatalErrorScene::kIconName)->numberOfRunningActions(), 0u);
        EXPECT_TRUE(fiverocks::FiveRocksBridge::GetCalls().empty()) << "a failed request reports nothing";

        // It stays exactly one frame, then the inquiry-id request takes over with its own dialog.
        mApp->StepFrames(1);
        // WaitForScene stopped on the frame that brought the fatal scene up. The first step must
        // still show it, and the second must show the inquiry-id request in its place, with the
        // failed request still below.
        ASSERT_EQ(mApp->CurrentScene(), CFatalErrorDoAsk::kSceneKey);
        mApp->StepFrames(1);
        EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, c.key, CFatalErrorAskIdNetworkScene::kSceneKey}));
        const std::vector<CAppModalUI2*>& dialogs = CAppModalUIManager::mpInstance->GetDialogs();
        // The old dialog is looked up by address only and never dereferenced, since it may already
        // be destroyed.
        EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), connecting), 0)
            << "the fatal scene took its dialog";

        ASSERT_TRUE(WaitForScene(CAskNumberDialogScene::kSceneKey));
        EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, c.key, CAskNumberDialogScene::kSceneKey}));
        const std::vector<devserver::RequestRecord> log = mServer->GetRequestLog();
        // The first entry is the failed request and the second the inquiry-id request; a retry of
        // the failed one would make three.
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[1].action, CNetworkManager::kStartUpAsk);
        EXPECT_TRUE(log[1].accepted) << log[1].error;
        auto* askScene = dynamic_cast<CAskNumberDialogScene*>(Scenes()->GetStack().back());
        ASSERT_NE(askScene, nullptr);
        ASSERT_NE(askScene->GetController(), nullptr);
        CAppModalUI2* inquiry = askScene->GetController()->GetDialog();
        ASSERT_NE(inquiry, nullptr);
        EXPECT_TRUE(inquiry->IsShow());
        EXPECT_EQ(inquiry->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
                  "お問い合わせをしてください。");
        // Drops the inquiry and the failed request beneath it, so the next case again starts with
        // only kHome on the stack.
        Scenes()->_PopRepeatStable(kHome, nullptr);
    }
}

}  // namespace
