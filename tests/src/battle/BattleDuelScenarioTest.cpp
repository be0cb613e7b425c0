// Scripted duels through the real "battle" scene on the gles2 harness against the seed server: the rival
// strikes first, fires its skill, raises its defence on its fifth turn and is sunk, and the duel's end
// request goes on to the result, whose follow-ups list the win's points and show the reach reward they
// reached; a lost duel ends in the same request and pops back.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BattleScenarioSupport.h"
#include "ShownWidget.h"
#include "app/CAppSettings.h"
#include "app/CAppTool.h"
#include "app/CSceneManager.h"
#include "data/CSystemData.h"
#include "data/tDuelRivalListData.h"
#include "devserver/DevServer.h"
#include "devserver/GameState.h"
#include "engine/ui/UIScrollView.h"
#include "network/CNetworkManager.h"
#include "support/SeedServer.h"
#include "ui/common/CUITips.h"

namespace {

using namespace battle_scenario;

constexpr const char* kRivalId = "20000001";
// Where the duel was chosen: the scene a lost duel pops back to.
constexpr char kDuelChoice[] = "b12_duel_choice";
// The duel's own quest id, on the background the tests ship; flag bit 0: a lost duel cannot be continued.
constexpr const char* kDuelQuest = "qu80009";
// Frames one turn of either side may take: turn cut, aim, flight, damage cut.
constexpr int kTurnFrames = 2400;

// The duel's rows: the quest, and cards beside the player's two, one of them with the rival's skill. The
// rival is the chosen duel target; the duel's session is made from it as the deck choice makes it.
void LoadDuelRows() {
    LoadBattleRows();
    cut_test::LoadRows(
        eMasterTable::kQuest,
        R"([{"id":"qu80009","mapId":"bg00","waveEnemyId":["en0008"],"waveLevel":[1],"flags":1}])");
    cut_test::LoadRows(eMasterTable::kEnemy1,
                       R"([{"id":"en0008","type":8,"layout":"ship_small01","baseHp":1000,"distance":400}])");
    // The rival's first card: a buff skill (bf0001) every three turns, first on its fourth.
    cut_test::LoadRows(eMasterTable::kCard1,
                       R"([{"id":"cd0001"},{"id":"cd0002"},
                           {"id":"cd9301","skillTurn":3,"skillBulletId":"tm0103"}])");
    // No chain: the sides alternate, so every rival turn counts towards its defence.
    const tQuestPCEnemy rival = battle_layer_test::MakeRival(kRivalId, "cd9301", 0.0f);
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    duel->mAttackList.clear();
    duel->mResultList.clear();
    tDuelRivalListOne target;
    target.mFriend.mUserId = kRivalId;
    target.mEnemy = rival;
    duel->mAttackList.push_back(target);
    duel->mTargetId = kRivalId;
    duel->mTargetTime = 0;
    duel->mTargetElement = 0;
    tQuestGameData::Instance()->SetPvPData();
}

struct tDuelRun {
    std::string failure;
    // What the duel did, in order: each rival turn with its defence-up count and rate, its skill, each
    // shot by side.
    std::vector<std::string> turns;
    // "state/wave@top scene" from the push to the player's first aim, and from the last shot on.
    std::vector<std::string> opening;
    std::vector<std::string> ending;
    std::vector<std::string> stack;
    int pvpEnds = 0;
    std::string sentResult;
    size_t rewards = 0;
    // What the result screen showed after its count, for a won duel.
    std::string result;
    // Then its follow-ups: the obtained list's rows, each reach dialog as "text 1|text 2", and the top
    // scene once the last dialog's OK has wiped the result away.
    std::vector<std::string> obtained;
    std::vector<std::string> arrivals;
    std::string afterResult;
};

std::string LabelText(eng::ui::Widget* widget) {
    auto* label = dynamic_cast<eng::ui::LabelBMFont*>(widget);
    return label ? label->getStringValue() : "(no label)";
}

// Plays the won duel's result from its opened boxes on, as the player's buttons do: "次へ", the obtained
// list's OK, each reach dialog's OK, until the wipe has popped the result scene.
void PlayFollowUps(BattleHarness& harness, tDuelRun& run) {
    constexpr int kStepFrames = 1800;
    auto* scene = dynamic_cast<CQuestRewardScene*>(
        CSceneManager::mpInstance->SearchScene(CQuestRewardScene::kSceneKey));
    CUIQuestReward* panel = scene && scene->GetController() ? scene->GetController()->GetPanel() : nullptr;
    if (!panel) {
        run.failure = "no result panel";
        return;
    }
    auto until = [&](CUIQuestReward::State state) {
        for (int i = 0; i < kStepFrames && panel->GetState() != state; ++i) harness.StepFrame();
        return panel->GetState() == state;
    };
    if (!until(&CUIQuestReward::StateOpenEnd)) {
        run.failure = "the boxes never finished opening";
        return;
    }
    panel->toNext(nullptr);
    if (!until(&CUIQuestReward::StateListProgress)) {
        run.failure = "no obtained list";
        return;
    }
    auto* list =
        eng::ui::WidgetAs<eng::ui::ScrollView>(panel->GetListDialog()->GetWidgetByName("scrollview"));
    for (eng::ui::Widget* row : list ? list->getWidgetChildren() : std::vector<eng::ui::Widget*>{})
        run.obtained.push_back(LabelText(row->getChildByName("button_item")->getChildByName("text_1")));
    for (;;) {
        panel->PvpReward(nullptr);
        for (int i = 0; i < kStepFrames && panel->GetState() != &CUIQuestReward::StatePVPProgress &&
                        panel->GetState() != &CUIQuestReward::StateEnd;
             ++i) {
            harness.StepFrame();
        }
        if (panel->GetState() != &CUIQuestReward::StatePVPProgress) break;
        CAppModalUI2* dialog = panel->GetReachDialog();
        run.arrivals.push_back(LabelText(dialog->GetWidgetByName("text_1")) + "|" +
                               LabelText(dialog->GetWidgetByName("text_2")));
    }
    for (int i = 0; i < kStepFrames && harness.App().CurrentScene() == CQuestRewardScene::kSceneKey; ++i)
        harness.StepFrame();
    run.afterResult = harness.App().CurrentScene();
}

class CDuelLog {
public:
    void Note(std::vector<std::string>& out) {
        CBattleLayer2* layer = CLayerProbe::Layer();
        if (!layer) return;
        if (layer->mDuelDefenceUp != mDefenceUp) {
            mDefenceUp = layer->mDuelDefenceUp;
            const CBattleShip* rival = layer->EnemySlot().mShip;
            const float rate = rival ? std::bit_cast<float>(rival->Record().mDefenceRate) : -1.0f;
            out.push_back("rival turn " + std::to_string(mDefenceUp) + " defence " +
                          std::to_string(static_cast<int>(rate * 100.0f)) + "%");
        }
        const std::pair<int, int> now{layer->nState, layer->mTurnSide};
        if (now != mLast) {
            if (now.first == 14 && now.second == 1) out.push_back("rival skill");
            if (now.first == 10) out.push_back(now.second == 1 ? "rival shot" : "player shot");
        }
        mLast = now;
    }

private:
    int32_t mDefenceUp = 0;
    std::pair<int, int> mLast{-1, -1};
};

// Runs the duel: the player shoots `shots` times, and before the last shot either the rival (won) or the
// player (lost) is left without hit points. Then the battle's end and the duel's end request.
tDuelRun RunDuel(bool win, int shots) {
    tDuelRun run;
    testing_support::TempDir sounds;
    testing_support::WriteRequestSceneSounds(sounds);
    std::unique_ptr<devserver::DevServer> server = testing_support::StartSeedServer();
    if (!server) {
        run.failure = "no seed server";
        return run;
    }
    // Today's highest points 5 short of the first reach reward's need (100), so that a win reaches it.
    server->WithState([](devserver::GameState& state) {
        devserver::Player* player = state.FindByUserId(kSeedUserId);
        player->SetInt("kp", 95);
        player->SetInt("mk", 95);
        player->SetU32("ku", static_cast<uint32_t>(std::time(nullptr)));
    });
    BattleHarness harness(SmallWindow());
    harness.Java().setAnswer("getDeviceID", std::string(kSeedDevice));
    CLayerProbe probe;
    CStateRecorder recorder(harness);
    CDuelLog duel;
    auto fail = [&](const std::string& why) {
        run.failure = why + "; turns " + Join(run.turns) + "; states " + Join(recorder.States());
        harness.SetProbe(nullptr);
        return run;
    };
    auto watch = [&] {
        duel.Note(run.turns);
        return false;
    };
    // The rival strikes first: the draw is overruled on the frame the layer is built, two frames before
    // the battle starts.
    bool drawn = false;
    auto firstStrike = [&] {
        if (CBattleLayer2* layer = CLayerProbe::Layer(); layer && !drawn) {
            layer->mDuelFirst = 1;
            drawn = true;
        }
        return watch();
    };
    testing_support::TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CScenarioBoot>);
    testing_support::TestApp::EnsureScene(kDuelChoice, &CSceneFactory::Make<CScenarioBoot>);
    eng::FileUtils::instance()->setSearchPaths(
        {testing_support::BuiltContentDir().string(), sounds.GetPath().string()});
    if (!harness.Boot()) return fail("no boot");
    if (!harness.App().StepUntilScene(CStartup::kBootSceneKey, 5)) return fail("no boot scene");
    TSingleton<CSystemData>::mpInstance->Data().SetNetworkId(kSeedNetworkId);
    TSingleton<CUserData>::mpInstance->mStatus.mId = kSeedUserId;
    LoadDuelRows();
    if (tQuestGameData::Instance()->mQuestId != kDuelQuest) return fail("the session is not the duel's");
    harness.SetProbe(&probe);
    if (!harness.PushScene(kDuelChoice)) return fail("no duel choice scene");
    if (!harness.PushScene(CBattleScene::kSceneKey)) return fail("the battle scene did not open");
    recorder.StepUntil([&] { return firstStrike() || probe.IsReadyToFire(); }, kCutFrames + kTurnFrames);
    if (!probe.IsReadyToFire()) return fail("never ready to fire, state " + recorder.Last());
    run.opening = recorder.States();

    for (int shot = 1; shot <= shots; ++shot) {
        harness.StepFrames(kSettleFrames);
        CBattleLayer2* layer = CLayerProbe::Layer();
        if (shot == shots) {
            (win ? layer->EnemySlot() : layer->PlayerSlot()).mShip->Record().mHp = 0;
            recorder.Mark("last shot");
        }
        if (!harness.Fire(kShotDegrees, kShotLength)) return fail("the gun never became ready");
        duel.Note(run.turns);
        if (shot == shots) break;
        recorder.StepUntil([&] { return watch() || probe.IsReadyToFire(); }, 2 * kTurnFrames);
        if (!probe.IsReadyToFire()) return fail("not back at the aim, state " + recorder.Last());
    }

    // The end cut waits on the tips window: tap it once it has popped in. The end request then goes out.
    const size_t before = recorder.States().size();
    int tipsShown = 0;
    for (int i = 0; i < kEndFrames && CLayerProbe::Layer() != nullptr; ++i) {
        recorder.Note();
        duel.Note(run.turns);
        tipsShown = host::FindShownWidget(CUITips::kWindowName) != nullptr ? tipsShown + 1 : 0;
        if (tipsShown == kTipsReadFrames) {
            recorder.Mark("tap-tips");
            const eng::Size win = CAppTool::WinSize();
            harness.Tap(eng::Point(win.width / 2, win.height / 2));
        } else {
            harness.StepFrame();
        }
    }
    recorder.Note();
    if (CLayerProbe::Layer() != nullptr) return fail("the battle never ended, state " + recorder.Last());
    const std::string settled = win ? "QuestReward" : kDuelChoice;
    const auto end = std::chrono::steady_clock::now() + kReplyLimit;
    while (harness.App().CurrentScene() != settled && std::chrono::steady_clock::now() < end) {
        harness.StepFrame();
        recorder.Note();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    harness.StepFrames(2);
    recorder.Note();
    const bool atResult = win && harness.App().CurrentScene() == settled;
    if (atResult) run.result = ResultShown(harness);
    const std::vector<std::string>& states = recorder.States();
    size_t from = before;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i] == "last shot") from = i;
    run.ending.assign(states.begin() + static_cast<std::ptrdiff_t>(from), states.end());
    for (CSceneBase* scene : CSceneManager::mpInstance->GetStack()) run.stack.push_back(scene->mName);
    if (atResult) PlayFollowUps(harness, run);
    for (const devserver::RequestRecord& request : server->GetRequestLog()) {
        if (request.action != CNetworkManager::kPvpEnd) continue;
        ++run.pvpEnds;
        if (!request.accepted) run.failure = "the duel's end was refused: " + request.error;
        for (const auto& [name, value] : request.json)
            if (name == "rs") run.sentResult = value;
    }
    run.rewards = tDuelRivalListData::Instance()->mResultList.size();
    if (CNetworkManager::mpInstance) CNetworkManager::mpInstance->Cancel();
    harness.SetProbe(nullptr);
    server->Stop();
    CAppSettings::Instance().ResetToDefaults();
    return run;
}

// The opening, as the Part's transitions give it: the start-quest cut (wave -1), the wave's start cut,
// the rival's turn cut (both state 0), its aim firing at once (5 → 10 within a frame), the damage cut,
// then the player's turn cut and aim.
const std::vector<std::string> kOpening = {"-@battle",    "1/0@battle",  "0/-1@battle", "0/0@battle",
                                           "10/0@battle", "11/0@battle", "0/0@battle",  "5/0@battle"};

TEST(BattleDuelScenarioTest, AWonDuelReportsItsEndAndGoesOnToTheResult) {
    const tDuelRun run = RunDuel(true, 5);
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    EXPECT_EQ(run.opening, kOpening) << Join(run.opening);
    // Sides alternate (no chain); every rival turn raises the count, the fifth one the defence (base 0,
    // 50 points a period of five); the skill's charge of three is spent on the fourth turn, and the skill
    // earns the rival a second shot.
    const std::vector<std::string> turns = {"rival turn 1 defence 0%",
                                            "rival shot",
                                            "player shot",
                                            "rival turn 2 defence 0%",
                                            "rival shot",
                                            "player shot",
                                            "rival turn 3 defence 0%",
                                            "rival shot",
                                            "player shot",
                                            "rival turn 4 defence 0%",
                                            "rival skill",
                                            "rival shot",
                                            "player shot",
                                            "rival turn 5 defence 50%",
                                            "rival shot",
                                            "player shot"};
    EXPECT_EQ(run.turns, turns) << Join(run.turns);
    // Won at the turn's end (12 and 13 pass within the frame), the end cut and its tips, then 3 → 22 and
    // the duel's end request, which goes on to the result because the battle ended.
    EXPECT_EQ(run.ending, (std::vector<std::string>{"last shot", "10/0@battle", "11/0@battle", "0/0@battle",
                                                    "tap-tips", "-@PvpBattleLose_t", "-@QuestReward"}))
        << Join(run.ending);
    EXPECT_EQ(run.stack, (std::vector<std::string>{CStartup::kBootSceneKey, kDuelChoice, "QuestReward"}));
    EXPECT_EQ(run.pvpEnds, 1);
    EXPECT_EQ(run.sentResult, "1");
    // The reach reward the win reached, from the reply.
    EXPECT_EQ(run.rewards, 1u);
    // The result screen runs on the duel's end: no quest money, no HP or star reward, so both special
    // panels hidden.
    EXPECT_EQ(run.result, "result gold 0 hp-panel 0 star-panel 0 past-count 1");
    // The win's points (no start was sent: only the third win's bonus, 30) are its box and the list's row;
    // the need of 100 that they passed shows its dialog; its OK wipes back to where the duel was chosen.
    EXPECT_EQ(run.obtained, (std::vector<std::string>{"海賊P 30"}));
    EXPECT_EQ(run.arrivals, (std::vector<std::string>{"海賊P 100達成！|銀貨×10 GET!"}));
    EXPECT_EQ(run.afterResult, kDuelChoice);
}

TEST(BattleDuelScenarioTest, ALostDuelReportsItsEndAndPopsBack) {
    const tDuelRun run = RunDuel(false, 1);
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    EXPECT_EQ(run.opening, kOpening) << Join(run.opening);
    EXPECT_EQ(run.turns, (std::vector<std::string>{"rival turn 1 defence 0%", "rival shot", "player shot"}))
        << Join(run.turns);
    // Lost at the turn's end: the duel cannot be continued, so the end cut waits in 20 and goes on to the
    // retire's lose cut, then 21 and the duel's end request, which pops back to where the duel was chosen.
    EXPECT_EQ(run.ending, (std::vector<std::string>{"last shot", "10/0@battle", "11/0@battle", "20/0@battle",
                                                    "0/0@battle", "-@PvpBattleLose_t", "-@b12_duel_choice"}))
        << Join(run.ending);
    EXPECT_EQ(run.stack, (std::vector<std::string>{CStartup::kBootSceneKey, kDuelChoice}));
    EXPECT_EQ(run.pvpEnds, 1);
    // The server is told the duel was lost.
    EXPECT_EQ(run.sentResult, "0");
}

}  // namespace
