// Scripted battles through the real "battle" scene on the gles2 harness: the layer is built behind the
// covered frame, a shot is fired by a drag from the gun, and the probe reads the live battle layer so
// that one seed gives one trace and one sequence of states and scene keys.
#include <gtest/gtest.h>

#include "BattleLayerFixture.h"

#include <fstream>
#include <string>
#include <vector>

#include "BattleLayerFixture.h"
#include "CutSceneFixture.h"
#include "ShownWidget.h"
#include "app/CAppModalUI2.h"
#include "app/CAppTool.h"
#include "app/CGameTool.h"
#include "app/CStartup.h"
#include "battle/CBattleCockpit0.h"
#include "battle/CBattleLayer2.h"
#include "battle/CBattleScene.h"
#include "battle/CBattleShip.h"
#include "battle/CUIUpdateLoadingBar.h"
#include "data/CUserData.h"
#include "data/tBattleTemp.h"
#include "data/tUserItem.h"
#include "engine/ui/UIControls.h"
#include "network/CNetworkManager.h"
#include "support/battle/BattleHarness.h"
#include "ui/common/CUITips.h"

namespace {

using cut_test::LoadRows;
using testing_support::battle::BattleHarness;
using testing_support::battle::tBattleTrace;

class CScenarioBoot : public CSceneBase {};

// The probe over whatever battle layer is live now.
class CLayerProbe : public testing_support::battle::IBattleProbe {
public:
    static CBattleLayer2* Layer() { return CBattleLayer2::gInstance; }
    bool IsBattle() const override { return Layer() != nullptr; }
    tBattleTrace Snapshot() const override {
        tBattleTrace trace;
        CBattleLayer2* layer = Layer();
        if (!layer) return trace;
        trace.state = layer->nState;
        trace.side = layer->mTurnSide;
        trace.wave = layer->mWaveIndex;
        trace.turn = layer->mTurnCount;
        for (CBattleLayer2::tShipSlot* slot : {&layer->PlayerSlot(), &layer->EnemySlot()}) {
            testing_support::battle::tSlotTrace one;
            if (slot->mShip) one.hp = slot->mShip->Record().mHp;
            trace.slots.push_back(one);
        }
        return trace;
    }
    bool IsReadyToFire() const override {
        CBattleLayer2* layer = Layer();
        return layer && layer->nState == 5 && layer->mTurnSide == 0 && layer->isTouchEnabled();
    }
    eng::Point GunPoint() const override {
        CBattleLayer2* layer = Layer();
        CBattleShip* ship = layer ? layer->PlayerSlot().mShip : nullptr;
        return ship ? ship->GunHeadW() : eng::Point();
    }
};

// Frames the start and wave cuts may take at 60 a second.
constexpr int kCutFrames = 1200;
// Frames the camera takes to settle on the gun before a pull may begin.
constexpr int kSettleFrames = 60;
// Frames from the last shot to the reward request: the end cut, the scratch phase and its cuts.
constexpr int kEndFrames = 3000;
// Frames the tips window is shown before the tap (its pop-in takes 0.2 s).
constexpr int kTipsReadFrames = 30;
// The window of the scenarios: the design space is kept, but a quarter of the pixels keeps the software
// rasteriser from dominating the run.
constexpr int kWindowWidth = 284;
constexpr int kWindowHeight = 160;

BattleHarness::Options SmallWindow() {
    BattleHarness::Options options;
    options.app.width = kWindowWidth;
    options.app.height = kWindowHeight;
    return options;
}

void LoadBattleRows() {
    LoadRows(eMasterTable::kEnemy1,
             R"([{"id":"en9001","type":1,"layout":"ship_small01","baseHp":100,"distance":600,
                  "cardId":["cd0001","cd0001"],"cardValueB":[3,1],"conditionRate":50},
                 {"id":"en9004","type":4,"layout":"island01","baseHp":10}])");
    LoadRows(eMasterTable::kCard1, R"([{"id":"cd0001"},{"id":"cd0002"}])");
    LoadRows(eMasterTable::kParts, R"([{"id":"pt9001","hp":120,"hardness":7,"element":2},
                                      {"id":"pt9002","hp":80,"hardness":5,"element":2}])");
    LoadRows(eMasterTable::kQuest,
             R"([{"id":"qu9001","mapId":"bg00","waveEnemyId":["en9001","en9004"],"waveLevel":[1,1]},
                 {"id":"qu9002","mapId":"bg00","waveEnemyId":["en9001","en9001"],"waveLevel":[1,1]}])");
    CUserData* user = TSingleton<CUserData>::mpInstance;
    battle_layer_test::GivePlayerDecks(*user);
    tQuestGameData& session = user->mQuestGame;
    session.mQuestId = "qu9002";
    session.mRank = 0;
    session.mIslandNum = 1;
    session.mHelperId.clear();
    user->mFriend.mHelperList.clear();
    user->mFriend.mFriendList.clear();
}

struct tRun {
    bool ok = false;
    std::string failure;
    uint64_t hash = 0;
    // Each new (state, wave) of the battle in order, and the scene stack where it changed.
    std::vector<std::string> states;
    std::string record;
};

// A quest won to its island: the first wave as above, then the island's scratch phase runs out and the
// battle hands over to the reward request.
tRun RunToReward() {
    testing_support::TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CScenarioBoot>);
    tRun run;
    BattleHarness harness(SmallWindow());
    CLayerProbe probe;
    auto fail = [&](const std::string& why) {
        run.failure = why;
        harness.SetProbe(nullptr);
        return run;
    };
    eng::FileUtils::instance()->setSearchPaths({cut_test::ContentDir().string()});
    if (!harness.Boot()) return fail("no boot");
    if (!harness.App().StepUntilScene(CStartup::kBootSceneKey, 5)) return fail("no boot scene");
    LoadBattleRows();
    tQuestGameData::Instance()->mQuestId = "qu9001";
    harness.SetProbe(&probe);
    harness.ClearTrace();
    std::string last;
    auto note = [&] {
        CBattleLayer2* layer = CLayerProbe::Layer();
        const std::string now =
            (layer ? std::to_string(layer->nState) + "/" + std::to_string(layer->mWaveIndex)
                   : std::string("-")) +
            "@" + harness.App().CurrentScene();
        if (now != last) run.states.push_back(now);
        last = now;
        return false;
    };
    if (!harness.PushScene(CBattleScene::kSceneKey)) return fail("the battle scene did not open");
    harness.StepUntil([&] { return note() || probe.IsReadyToFire(); }, kCutFrames);
    if (!probe.IsReadyToFire()) return fail("never ready to fire, state " + last);
    harness.StepFrames(kSettleFrames);
    CLayerProbe::Layer()->EnemySlot().mShip->Record().mHp = 0;
    if (!harness.Fire(213.7f, 144.0f)) return fail("the gun never became ready");
    // The final wave's end cut waits on the tips window: tap it once it has popped in.
    int tipsShown = 0;
    for (int i = 0; i < kEndFrames && harness.App().CurrentScene() != "QuestReward_t"; ++i) {
        note();
        tipsShown = host::FindShownWidget(CUITips::kWindowName) != nullptr ? tipsShown + 1 : 0;
        if (tipsShown == kTipsReadFrames) {
            run.states.push_back("tap-tips");
            // The tips take their tap on a full-screen area over the window.
            const eng::Size win = CAppTool::WinSize();
            harness.Tap(eng::Point(win.width / 2, win.height / 2));
        } else {
            harness.StepFrame();
        }
    }
    note();
    if (tipsShown > 0) run.states.push_back("tips-still-shown");
    // The hand-over frame itself carries the request's network outcome (no server answers here), so the
    // hash covers the battle up to the frame before it.
    const std::vector<std::string>& trace = harness.Trace();
    uint64_t hash = BattleHarness::kFnvOffset;
    for (size_t i = 0; i + 1 < trace.size(); ++i) hash = BattleHarness::Fnv1a64(trace[i] + "\n", hash);
    run.hash = hash;
    // What the reward request reads, as the battle left it.
    const tQuestGameData* session = tQuestGameData::Instance();
    const tBattleTemp* record = tBattleTemp::Instance();
    run.record =
        "rank " + std::to_string(session->mBattleRank) + " ended " + std::to_string(session->mIsBattleEnd) +
        " boxes " + std::to_string(CGameTool::BattleData::NumBox(1, true)) + " stars " +
        std::to_string(CGameTool::BattleData::NumStar()) + " money " + std::to_string(record->Money()) +
        " hp " + std::to_string(static_cast<int>(record->mRemainHpRate * 100.0f));
    run.ok = harness.App().CurrentScene() == "QuestReward_t";
    if (!run.ok) run.failure = "stopped at " + last;
    harness.SetProbe(nullptr);
    return run;
}

std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += item + " ";
    return text;
}

// The reviewed sequence: "state/wave@top scene" at each change, the tips tap, and the record.
std::vector<std::string> ReadGolden() {
    std::ifstream in(testing_support::SourceDir() / "tests/src/battle/golden/quest_to_reward.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

TEST(BattleScenarioTest, AQuestWonToItsIslandEndsInTheRewardRequest) {
    const tRun first = RunToReward();
    ASSERT_TRUE(first.ok) << first.failure << "; states " << Join(first.states);
    std::vector<std::string> seen = first.states;
    seen.push_back(first.record);
    EXPECT_EQ(seen, ReadGolden()) << "states " << Join(seen);
    const tRun second = RunToReward();
    ASSERT_TRUE(second.ok) << second.failure;
    EXPECT_EQ(second.states, first.states);
    EXPECT_EQ(second.record, first.record);
    EXPECT_EQ(second.hash, first.hash);
}

// A lost battle offered its continue: the player's ship sinks on its own shot's turn, the continue window
// and its check are tapped, and with enough gems the battle resumes from the continue cut.
struct tContinueRun {
    std::string failure;
    std::vector<std::string> states;
    std::string scene;
    std::string useId;
    bool skillsReady = false;
    int drainPercent = -1;
    int continued = -1;
};

// Taps a button of a modal window at its centre once it has been shown long enough to take the tap.
bool TapButton(BattleHarness& harness, CAppModalUI2* dialog, CAppModalUI2::eButtonKind kind) {
    eng::ui::Button* button = dialog ? dialog->GetButtonInstance(kind) : nullptr;
    if (!button || !button->getParent()) return false;
    harness.Tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    return true;
}

tContinueRun RunToContinue(int32_t gems) {
    testing_support::TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CScenarioBoot>);
    tContinueRun run;
    BattleHarness harness(SmallWindow());
    CLayerProbe probe;
    auto fail = [&](const std::string& why) {
        run.failure = why;
        harness.SetProbe(nullptr);
        return run;
    };
    eng::FileUtils::instance()->setSearchPaths({cut_test::ContentDir().string()});
    if (!harness.Boot()) return fail("no boot");
    if (!harness.App().StepUntilScene(CStartup::kBootSceneKey, 5)) return fail("no boot scene");
    LoadBattleRows();
    LoadRows(eMasterTable::kItemUse, R"([{"id":"iu0001","itemId":["it0002"],"count":[100]}])");
    tUserItem::Instance()->mItemList = {{tUserItem::kGemId, gems}};
    tUserItem::Instance()->mUseId.clear();
    tQuestGameData::Instance()->mQuestId = "qu9001";
    harness.SetProbe(&probe);
    std::string last;
    auto note = [&] {
        CBattleLayer2* layer = CLayerProbe::Layer();
        const std::string now =
            (layer ? std::to_string(layer->nState) + "/" + std::to_string(layer->mWaveIndex)
                   : std::string("-")) +
            "@" + harness.App().CurrentScene();
        if (now != last) run.states.push_back(now);
        last = now;
        return false;
    };
    if (!harness.PushScene(CBattleScene::kSceneKey)) return fail("the battle scene did not open");
    harness.StepUntil([&] { return note() || probe.IsReadyToFire(); }, kCutFrames);
    if (!probe.IsReadyToFire()) return fail("never ready to fire, state " + last);
    harness.StepFrames(kSettleFrames);
    CLayerProbe::Layer()->PlayerSlot().mShip->Record().mHp = 0;
    if (!harness.Fire(213.7f, 144.0f)) return fail("the gun never became ready");
    CBattleCockpit0* cockpit = CLayerProbe::Layer()->Cockpit();
    auto shown = [](CAppModalUI2* dialog) { return dialog != nullptr && dialog->IsShow(); };
    harness.StepUntil([&] { return note() || shown(cockpit->GetContinueDialog()); }, kEndFrames);
    if (!shown(cockpit->GetContinueDialog())) return fail("no continue window, state " + last);
    harness.StepFrames(kTipsReadFrames);
    run.states.push_back("tap-continue");
    TapButton(harness, cockpit->GetContinueDialog(), CAppModalUI2::kButton1);
    harness.StepUntil([&] { return note() || shown(cockpit->GetContinueCheckDialog()); }, kCutFrames);
    if (!shown(cockpit->GetContinueCheckDialog())) return fail("no check window, state " + last);
    harness.StepFrames(kTipsReadFrames);
    run.states.push_back("tap-yes");
    TapButton(harness, cockpit->GetContinueCheckDialog(), CAppModalUI2::kButton1);
    harness.StepFrames(2);
    note();
    run.scene = harness.App().CurrentScene();
    run.useId = tUserItem::Instance()->mUseId;
    // No server answers here: the request is dropped so that no reply outlives the app.
    if (CNetworkManager::mpInstance) CNetworkManager::mpInstance->Cancel();
    if (gems >= 100) {
        harness.StepUntil([&] { return note() || probe.IsReadyToFire(); }, kCutFrames);
        if (!probe.IsReadyToFire()) return fail("never ready to fire after the continue, state " + last);
        const CBattleLayer2::tShipSlot& player = CLayerProbe::Layer()->PlayerSlot();
        run.skillsReady = true;
        for (int32_t left : player.mSkillLeft) run.skillsReady = run.skillsReady && left == 0;
        CBattleCockpit0::CStatus* status = cockpit->GetStatus(0);
        if (status && status->mDamageBar && status->mDamageBar->GetBar())
            run.drainPercent = static_cast<int>(status->mDamageBar->GetBar()->getPercent());
        run.continued = tBattleTemp::Instance()->mIsContinue;
    } else {
        harness.StepFrames(kSettleFrames);
        note();
    }
    harness.SetProbe(nullptr);
    return run;
}

TEST(BattleScenarioTest, ALostBattleContinuesWithAHundredGemsAndSendsToTheShopWithout) {
    const tContinueRun paid = RunToContinue(100);
    ASSERT_TRUE(paid.failure.empty()) << paid.failure << "; states " << Join(paid.states);
    // Lost at the turn's end (11 → 20 after the end cut, 12 and 13 pass within a frame); the continue cut
    // runs under the pushed request, and 4 passes within a frame on the way to the player's aim.
    const std::vector<std::string> lost = {"-@battle",     "1/0@battle",  "0/-1@battle", "0/0@battle",
                                           "5/0@battle",   "10/0@battle", "11/0@battle", "20/0@battle",
                                           "tap-continue", "tap-yes"};
    std::vector<std::string> resumed = lost;
    resumed.insert(resumed.end(), {"0/0@menubattlecontinueconsume_t", "5/0@menubattlecontinueconsume_t"});
    EXPECT_EQ(paid.states, resumed) << "states " << Join(paid.states);
    EXPECT_EQ(paid.scene, "menubattlecontinueconsume_t");
    EXPECT_EQ(paid.useId, "iu0001");
    EXPECT_TRUE(paid.skillsReady);
    EXPECT_EQ(paid.drainPercent, 100);
    EXPECT_EQ(paid.continued, 1);

    const tContinueRun shop = RunToContinue(99);
    ASSERT_TRUE(shop.failure.empty()) << shop.failure << "; states " << Join(shop.states);
    // The battle keeps waiting in 20 under the shop.
    std::vector<std::string> waiting = lost;
    waiting.push_back("20/0@menubattlecontinue");
    EXPECT_EQ(shop.states, waiting) << "states " << Join(shop.states);
    EXPECT_EQ(shop.scene, "menubattlecontinue");
    EXPECT_EQ(shop.useId, "");
}

}  // namespace
