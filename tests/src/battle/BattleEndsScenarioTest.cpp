// Scripted battles that end without a win, through the real "battle" scene on the gles2 harness: a
// retire from the pause menu of an ordinary quest back to the scene below, a lost friendship battle given
// up at its continue window and reported to the dev server, and a lost quest that allows no continue.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BattleScenarioSupport.h"
#include "app/CAppSettings.h"
#include "app/CSceneManager.h"
#include "battle/CBattleCockpit0.h"
#include "bridge/CRec.h"
#include "data/CSystemData.h"
#include "network/CNetworkManager.h"
#include "support/SeedServer.h"

namespace {

using namespace battle_scenario;

// The dev server answers on this machine; the wait is for its thread, not for a network.
constexpr auto kReplyPoll = std::chrono::milliseconds(2);

// The scratch rows plus a friendship rival (qu9005) and a quest whose lost battle cannot be continued
// (qu9041, flag bit 0).
void LoadEndRows() {
    LoadBattleRows();
    cut_test::LoadRows(eMasterTable::kEnemy1,
                       R"([{"id":"en9001","type":1,"layout":"ship_small01","baseHp":100,"distance":600,
                            "cardId":["cd0001","cd0001"],"cardValueB":[3,1],"conditionRate":50},
                           {"id":"en9004","type":4,"layout":"island01","baseHp":10},
                           {"id":"en9005","type":5,"layout":"ship_small01","baseHp":100,"distance":600}])");
    cut_test::LoadRows(eMasterTable::kQuest,
                       R"([{"id":"qu9001","mapId":"bg00","waveEnemyId":["en9001","en9004"],"waveLevel":[1,1]},
            {"id":"qu9005","mapId":"bg00","waveEnemyId":["en9005"],"waveLevel":[1]},
            {"id":"qu9041","mapId":"bg00","flags":1,"waveEnemyId":["en9001","en9004"],"waveLevel":[1,1]}])");
}

// The screen the battle is entered from (the area list in the game), where a pop lands.
class CScenarioArea : public CSceneBase {};
constexpr const char* kAreaKey = "scenario_area";

void PushArea(BattleHarness& harness) {
    testing_support::TestApp::EnsureScene(kAreaKey, &CSceneFactory::Make<CScenarioArea>);
    harness.PushScene(kAreaKey);
}

std::vector<std::string> SceneStack() {
    std::vector<std::string> names;
    if (CSceneManager* scenes = CSceneManager::mpInstance)
        for (CSceneBase* scene : scenes->GetStack()) names.push_back(scene->mName);
    return names;
}

bool Shown(CAppModalUI2* dialog) {
    return dialog != nullptr && dialog->IsShow();
}

// What a run saw and what the battle left behind.
struct tEndRun {
    std::string failure;
    std::vector<std::string> states;
    std::vector<std::string> stack;
    int battleEnded = -1;
    bool continueOffered = false;
    bool overlayLeft = true;
    int videosDropped = 0;
};

// Opens the battle and the pause menu at the first aim, taps retire and gives up in its window. A
// recording runs meanwhile.
tEndRun RunRetireFromMenu() {
    tEndRun run;
    BattleHarness harness(SmallWindow());
    CLayerProbe probe;
    CStateRecorder recorder(harness);
    auto fail = FailWith(run, recorder, harness);
    const std::string opened = OpenToFirstAim(
        harness, probe, recorder, "qu9001",
        [&] {
            // A battle left over from the last one's end must not count as ended.
            tQuestGameData::Instance()->mIsBattleEnd = 1;
            harness.Java().setAnswer("isSupported", true);
            PushArea(harness);
        },
        LoadEndRows);
    if (!opened.empty()) return fail(opened);
    CRecST* rec = CRecST::mpInstance;
    if (rec == nullptr || !rec->recBattle(false)) return fail("no recording overlay");
    harness.Java().setAnswer("isCapturing", true);

    CBattleCockpit0* cockpit = CLayerProbe::Layer()->Cockpit();
    CBattleCockpit0::CMenu* menu = cockpit->GetMenu();
    CBattleCockpit0::CMenuWin* window = cockpit->GetMenuWin();
    if (!menu || !menu->mMenuButton || !window || !window->mRetire) return fail("no pause menu");
    recorder.Mark("tap-menu");
    if (!TapWidgetCentre(harness, menu->mMenuButton)) return fail("menu button off screen");
    recorder.StepUntil([&] { return window->isVisible(); }, kTipsReadFrames);
    if (!window->isVisible()) return fail("the pause window did not open");
    harness.StepFrames(kTipsReadFrames);
    recorder.Mark("tap-retire");
    if (!TapWidgetCentre(harness, window->mRetire)) return fail("retire button off screen");
    recorder.StepUntil([&] { return Shown(cockpit->GetRetireDialog()); }, kTipsReadFrames);
    if (!Shown(cockpit->GetRetireDialog())) return fail("no retire window, state " + recorder.Last());
    harness.StepFrames(kTipsReadFrames);
    recorder.Mark("tap-give-up");
    TapButton(harness, cockpit->GetRetireDialog(), CAppModalUI2::kButton2);
    recorder.StepUntil([] { return CLayerProbe::Layer() == nullptr; }, kEndFrames);
    harness.StepFrame();
    recorder.Note();
    run.states = recorder.States();
    run.stack = SceneStack();
    run.battleEnded = tQuestGameData::Instance()->mIsBattleEnd;
    run.overlayLeft = rec->GetOverlay() != nullptr;
    run.videosDropped = static_cast<int>(harness.Java().countCalls("removeUnretainedVideo"));
    harness.SetProbe(nullptr);
    return run;
}

TEST(BattleEndsScenarioTest, ARetireFromThePauseMenuLeavesTheQuestForTheSceneBelow) {
    const tEndRun run = RunRetireFromMenu();
    ASSERT_TRUE(run.failure.empty()) << run.failure << "; states " << Join(run.states);
    // The retire goes through 21's lose cut (the battle waits in 0), then 21 pops the battle scene.
    const std::vector<std::string> expected = {"-@battle",   "1/0@battle",     "0/-1@battle", "0/0@battle",
                                               "5/0@battle", "tap-menu",       "tap-retire",  "tap-give-up",
                                               "0/0@battle", "-@scenario_area"};
    EXPECT_EQ(run.states, expected) << "states " << Join(run.states);
    EXPECT_EQ(run.stack, (std::vector<std::string>{"boot", kAreaKey}));
    EXPECT_EQ(run.battleEnded, 0);
    // Leaving the battle drops the recording with its video, though it was still capturing.
    EXPECT_FALSE(run.overlayLeft);
    EXPECT_GE(run.videosDropped, 1);
}

// The player's ship sinks on its own shot's turn; a continue window, when one shows, is given up. Answers
// at the first frame without a battle layer.
tEndRun RunToLoss(BattleHarness& harness, const char* questId, const std::function<void()>& beforePush) {
    tEndRun run;
    CLayerProbe probe;
    CStateRecorder recorder(harness);
    auto fail = FailWith(run, recorder, harness);
    const std::string opened = OpenToFirstAim(harness, probe, recorder, questId, beforePush, LoadEndRows);
    if (!opened.empty()) return fail(opened);
    // Set by hand: the player's fixture ship (parts without pictures) has no coating for the enemy's shots to
    // scratch, and the enemy does not yet scratch a hull to its end; a loss is otherwise out of reach.
    CLayerProbe::Layer()->PlayerSlot().mShip->Record().mHp = 0;
    if (!harness.Fire(kShotDegrees, kShotLength)) return fail("the gun never became ready");
    CBattleCockpit0* cockpit = CLayerProbe::Layer()->Cockpit();
    for (int i = 0; i < kEndFrames && CLayerProbe::Layer() != nullptr; ++i) {
        recorder.Note();
        if (Shown(cockpit->GetContinueDialog()) && !run.continueOffered) {
            run.continueOffered = true;
            harness.StepFrames(kTipsReadFrames);
            recorder.Mark("tap-give-up");
            TapButton(harness, cockpit->GetContinueDialog(), CAppModalUI2::kButton2);
            continue;
        }
        harness.StepFrame();
    }
    if (CLayerProbe::Layer() != nullptr) return fail("the battle never left, state " + recorder.Last());
    recorder.Note();
    run.states = recorder.States();
    run.stack = SceneStack();
    run.battleEnded = tQuestGameData::Instance()->mIsBattleEnd;
    harness.SetProbe(nullptr);
    return run;
}

// Lost at the turn's end (11 → 20 after the end cut; 12 and 13 pass within a frame).
const std::vector<std::string> kLostAtTheFirstShot = {"-@battle",    "1/0@battle", "0/-1@battle",
                                                      "0/0@battle",  "5/0@battle", "10/0@battle",
                                                      "11/0@battle", "20/0@battle"};

TEST(BattleEndsScenarioTest, ALostFriendshipBattleGivenUpIsReportedAndPopsBack) {
    std::unique_ptr<devserver::DevServer> server = testing_support::StartSeedServer();
    ASSERT_TRUE(server);
    BattleHarness harness(SmallWindow());
    harness.Java().setAnswer("getDeviceID", std::string(kSeedDevice));
    tEndRun run = RunToLoss(harness, "qu9005", [&] {
        PushArea(harness);
        TSingleton<CSystemData>::mpInstance->Data().SetNetworkId(kSeedNetworkId);
        TSingleton<CUserData>::mpInstance->mStatus.mId = kSeedUserId;
    });
    ASSERT_TRUE(run.failure.empty()) << run.failure << "; states " << Join(run.states);
    EXPECT_TRUE(run.continueOffered);
    std::vector<std::string> expected = kLostAtTheFirstShot;
    // The give-up runs 21's lose cut, then the report replaces the battle scene.
    expected.insert(expected.end(), {"tap-give-up", "0/0@battle", "-@RaivalBattleLose_t"});
    EXPECT_EQ(run.states, expected) << "states " << Join(run.states);
    EXPECT_EQ(run.stack, (std::vector<std::string>{"boot", kAreaKey, "RaivalBattleLose_t"}));
    EXPECT_EQ(run.battleEnded, 0);

    // The report reaches the server, which ends the quest; the request scene then pops back.
    const auto end = std::chrono::steady_clock::now() + kReplyLimit;
    while (harness.App().CurrentScene() != kAreaKey && std::chrono::steady_clock::now() < end) {
        harness.StepFrame();
        std::this_thread::sleep_for(kReplyPoll);
    }
    EXPECT_EQ(SceneStack(), (std::vector<std::string>{"boot", kAreaKey}));
    const std::vector<devserver::RequestRecord> log = server->GetRequestLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].action, CNetworkManager::kQuestFailed);
    EXPECT_NE(log[0].path.find("questend/faile"), std::string::npos) << log[0].path;
    EXPECT_TRUE(log[0].accepted) << log[0].error;
    EXPECT_EQ(log[0].dataStatus, "ok");
    server->Stop();
    CAppSettings::Instance().ResetToDefaults();
}

TEST(BattleEndsScenarioTest, ALostQuestThatAllowsNoContinueRetiresOnItsOwn) {
    BattleHarness harness(SmallWindow());
    const tEndRun run = RunToLoss(harness, "qu9041", [&] {
        tQuestGameData::Instance()->mIsBattleEnd = 1;
        PushArea(harness);
    });
    ASSERT_TRUE(run.failure.empty()) << run.failure << "; states " << Join(run.states);
    EXPECT_FALSE(run.continueOffered);
    // The shot hits the ship (its cut, 0, and the scratch evaluation, 9) before the turn ends in the loss;
    // the end cut's own end retires: its lose cut, then the pop.
    std::vector<std::string> expected = kLostAtTheFirstShot;
    expected.insert(expected.end() - 1, {"0/0@battle", "9/0@battle"});
    expected.insert(expected.end(), {"0/0@battle", "-@scenario_area"});
    EXPECT_EQ(run.states, expected) << "states " << Join(run.states);
    EXPECT_EQ(run.stack, (std::vector<std::string>{"boot", kAreaKey}));
    EXPECT_EQ(run.battleEnded, 0);
}

}  // namespace
