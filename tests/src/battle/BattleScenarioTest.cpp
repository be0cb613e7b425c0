// Scripted battles through the real "battle" scene on the gles2 harness: the layer is built behind the
// covered frame, a shot is fired by a drag from the gun, and the probe reads the live battle layer so
// that one seed gives one trace and one sequence of states and scene keys. The won quests run against
// the dev server from the quest start request to the result, one or two scratch phases on the way.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "BattleScenarioSupport.h"
#include "ShownWidget.h"
#include "app/CAppTool.h"
#include "app/CGameTool.h"
#include "battle/CBattleCockpit0.h"
#include "battle/CUIUpdateLoadingBar.h"
#include "data/tBattleTemp.h"
#include "data/tUserItem.h"
#include "devserver/DevServer.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "network/CNetworkManager.h"
#include "scene/CQuestRewardScene.h"
#include "support/SeedServer.h"
#include "ui/common/CUITips.h"

namespace {

using namespace battle_scenario;

struct tRun {
    bool ok = false;
    std::string failure;
    uint64_t hash = 0;
    // Each new (state, wave) of the battle in order, and the scene stack where it changed.
    std::vector<std::string> states;
    // What the reward request reads as the battle left it, what the server answered, and the requests
    // the server got.
    std::string record;
    std::string reply;
    std::vector<std::string> requests;
    // What the result screen showed after its count (ResultShown).
    std::string result;
    // Frames the scratch phase ran (state 17), and whether every point of the island was open after it.
    int scratchFrames = 0;
    bool allOpen = false;
    // The seed player's gems on the server at the end (free ones and paid ones).
    int serverGems = -1;
    // Frames of the trace with a bullet in flight, and the different covered-cell counts it shows.
    int flightFrames = 0;
    std::set<std::string> cellCounts;
    // Frames drawn again both with and without the quad drawer's savings, and those whose pictures
    // differed.
    int pictureChecks = 0;
    int pictureMismatches = 0;
};

// What the trace says of flight and scratching.
void ReadFlight(const std::vector<std::string>& trace, tRun* run) {
    for (const std::string& line : trace) {
        if (line.find("\"bullets\":[[") != std::string::npos) ++run->flightFrames;
        for (size_t at = line.find("\"cells\":"); at != std::string::npos;
             at = line.find("\"cells\":", at + 1))
            run->cellCounts.insert(line.substr(at, line.find('}', at) - at));
    }
}

// Frames between two checks of the picture (a prime, so the checks fall in every kind of moment).
constexpr int kPictureCheckFrames = 53;

// The running scene drawn again as it stands, with the quad drawer's savings on or off: the screen's
// pixels.
std::vector<uint8_t> Redraw(bool savings) {
    eng::QuadDrawer::setSavingsEnabled(savings);
    eng::ScreenRenderHook& hook = eng::ScreenRenderHook::instance();
    hook.beginFrame();
    eng::Director::instance().getMatrixStack().reset();
    eng::Director::instance().getRunningScene()->visit();
    hook.endFrame();
    eng::QuadDrawer::setSavingsEnabled(true);
    eng::Renderer* renderer = eng::Renderer::get();
    std::vector<uint8_t> pixels;
    renderer->readPixels(0, 0, renderer->getWidth(), renderer->getHeight(), &pixels);
    return pixels;
}

// qu00042's slot on its map, the price of the second chance in gems, and the frames from the shot to
// the result with two scratch phases and the requests between.
constexpr size_t kServedSecondSlot = 3;
constexpr int32_t kDoubleScratchGems = 100;
constexpr int kServedEndFrames = 2 * kEndFrames;
// Shots the scenarios give the player to sink a wave.
constexpr int kMaxShots = 10;
// One scratch phase: ten seconds at 60 frames a second.
constexpr int kPhaseFrames = 600;

// Rows of a stroke over the hull, in the scratch surface's units, and frames each stroke takes.
constexpr float kStrokeRowStep = 2.0f;
constexpr int kStrokeFrames = 6;

// A tap whose frames are recorded and run `beforeFrame` first (which waits for replies).
void TapWatched(BattleHarness& harness, CStateRecorder& recorder, const eng::Point& at,
                const std::function<bool()>& beforeFrame) {
    eng::TouchDispatcher& touches = eng::TouchDispatcher::instance();
    touches.touchBegan(BattleHarness::kFingerId, at);
    recorder.StepUntil(beforeFrame, 1);
    touches.touchEnded(BattleHarness::kFingerId, at);
    recorder.StepUntil(beforeFrame, 1);
}

// Strokes the defender's whole hull row by row, a stretch a frame, until every point is open.
void ScratchWholeHull(BattleHarness& harness, CStateRecorder& recorder) {
    CBattleShip* hull = CLayerProbe::Layer()->EnemySlot().mShip;
    const eng::Size size = hull->Scratch().getContentSize();
    eng::TouchDispatcher& touches = eng::TouchDispatcher::instance();
    auto step = [&] {
        recorder.Note();
        harness.StepFrame();
    };
    for (float y = kStrokeRowStep / 2; y < size.height && !hull->IsAllPointOpened(); y += kStrokeRowStep) {
        const eng::Point from = hull->Scratch().PosL2W(eng::Point(-size.width / 2, y));
        const eng::Point to = hull->Scratch().PosL2W(eng::Point(size.width / 2, y));
        touches.touchBegan(BattleHarness::kFingerId, from);
        step();
        for (int i = 1; i <= kStrokeFrames; ++i) {
            touches.touchMoved(BattleHarness::kFingerId,
                               from + (to - from) * (static_cast<float>(i) / kStrokeFrames));
            step();
        }
        touches.touchEnded(BattleHarness::kFingerId, to);
        step();
    }
}

// The members of a request the scenario checks, as "action key=value ...".
std::string RequestLine(const devserver::RequestRecord& request, std::initializer_list<const char*> keys) {
    std::string line = "request " + std::to_string(request.action);
    for (const char* key : keys) {
        for (const auto& [name, value] : request.json)
            if (name == key) line += std::string(" ") + key + "=" + value;
    }
    return line;
}

std::vector<std::string> BattleRequests(const devserver::DevServer& server) {
    std::vector<std::string> lines;
    for (const devserver::RequestRecord& request : server.GetRequestLog()) {
        if (request.action == CNetworkManager::kQuest)
            lines.push_back(RequestLine(request, {"map", "que", "rank"}));
        else if (request.action == CNetworkManager::kQuestEnd)
            lines.push_back(RequestLine(request, {"br", "sc", "lim", "tl0", "tm", "si0", "sm0"}));
        else if (request.action == CNetworkManager::kUseItem)
            lines.push_back(RequestLine(request, {"use", "ii", "in"}));
    }
    return lines;
}

std::string BattleRecord() {
    const tQuestGameData* session = tQuestGameData::Instance();
    const tBattleTemp* record = tBattleTemp::Instance();
    return "rank " + std::to_string(session->mBattleRank) + " ended " +
           std::to_string(session->mIsBattleEnd) + " boxes " +
           std::to_string(CGameTool::BattleData::NumBox(1, true)) + " stars " +
           std::to_string(CGameTool::BattleData::NumStar()) + " money " + std::to_string(record->Money()) +
           " hp " + std::to_string(static_cast<int>(record->mRemainHpRate * 100.0f)) + " cleared-before " +
           std::to_string(record->mIsQuestClear) + " continued " + std::to_string(record->mIsContinue);
}

// A quest won to its island against the dev server: started through "battlestart_t", the first wave
// sunk by one shot, then the island's scratch phase runs out and the battle hands over to the reward
// request, which the server answers.
// The answer to the second scratch chance when the quest grants one.
enum class eSecond { kNone, kAccept, kDecline };

tRun RunToReward(bool scratchAll = false, const char* questId = "qu00001", const char* mapId = "mp0001",
                 eSecond second = eSecond::kNone) {
    tRun run;
    std::unique_ptr<devserver::DevServer> server = testing_support::StartSeedServer();
    if (!server) {
        run.failure = "no dev server";
        return run;
    }
    BattleHarness harness(SmallWindow());
    CLayerProbe probe;
    CStateRecorder recorder(harness);
    auto fail = FailWith(run, recorder, harness);
    if (second != eSecond::kNone) {
        // The seed player gets the quest's slot and the second chance's price.
        server->WithState([](devserver::GameState& state) {
            devserver::Player* player = state.FindByUserId(kSeedUserId);
            for (devserver::MapProgress& map : player->maps)
                if (map.mapId == "mp0002") map.slots[kServedSecondSlot] = {0, -1, 0, 1};
            player->AddItem("it0002", kDoubleScratchGems);
        });
    }
    const std::string opened = OpenThroughQuestStart(harness, probe, recorder, questId, mapId);
    if (!opened.empty()) return fail(opened);
    tUserItem::Instance()->mItemList = {{tUserItem::kGemId, kDoubleScratchGems}};
    // The first wave is sunk by shots: the player fires at each aim until the island comes.
    int shots = 0;
    // The final wave's end cut waits on the tips window: tap it once it has popped in.
    int tipsShown = 0;
    int chanceShown = 0;
    size_t scratchFrom = 0;
    // Before every frame: any reply awaited, and the record read as the reward request opens.
    auto beforeFrame = [&] {
        AwaitPostedReply();
        if (run.record.empty() && harness.App().CurrentScene() == CQuestRewardNetworkScene::kSceneKey)
            run.record = BattleRecord();
        return false;
    };
    for (int i = 0; i < kServedEndFrames && harness.App().CurrentScene() != CQuestRewardScene::kSceneKey;
         ++i) {
        beforeFrame();
        recorder.Note();
        CBattleLayer2* layer = CLayerProbe::Layer();
        const bool scratching = layer != nullptr && layer->nState == 17;
        // Not while scratching: its strokes are drawn into the coating as the frame is drawn.
        if (i % kPictureCheckFrames == 0 && !scratching) {
            ++run.pictureChecks;
            if (Redraw(false) != Redraw(true)) ++run.pictureMismatches;
        }
        if (scratching && scratchFrom == 0) {
            scratchFrom = harness.Trace().size();
            if (scratchAll) ScratchWholeHull(harness, recorder);
        } else if (!scratching && scratchFrom != 0) {
            run.scratchFrames += static_cast<int>(harness.Trace().size() - scratchFrom);
            scratchFrom = 0;
            run.allOpen = layer != nullptr && layer->EnemySlot().mShip->IsAllPointOpened();
        }
        tipsShown = host::FindShownWidget(CUITips::kWindowName) != nullptr ? tipsShown + 1 : 0;
        CBCDialog* chance =
            layer != nullptr && layer->Cut() != nullptr ? layer->Cut()->CurrentDialog() : nullptr;
        chanceShown = chance != nullptr && chance->GetDialog() != nullptr && chance->GetDialog()->IsShow()
                          ? chanceShown + 1
                          : 0;
        if (chanceShown == kTipsReadFrames && second != eSecond::kNone) {
            recorder.Mark(second == eSecond::kAccept ? "tap-pay" : "tap-decline");
            eng::ui::Button* button = chance->GetDialog()->GetButtonInstance(
                second == eSecond::kAccept ? CAppModalUI2::kButton1 : CAppModalUI2::kButton2);
            TapWatched(harness, recorder, button->getParent()->convertToWorldSpace(button->getPosition()),
                       beforeFrame);
        } else if (layer != nullptr && layer->mWaveIndex == 0 && probe.IsReadyToFire()) {
            if (++shots > kMaxShots)
                return fail("the first wave still floats after " + std::to_string(kMaxShots) + " shots");
            recorder.Mark("fire");
            harness.StepFrames(kSettleFrames);
            if (!harness.Fire(kShotDegrees, kShotLength)) return fail("the gun never became ready");
        } else if (tipsShown == kTipsReadFrames) {
            recorder.Mark("tap-tips");
            // The tips take their tap on a full-screen area over the window.
            const eng::Size win = CAppTool::WinSize();
            TapWatched(harness, recorder, eng::Point(win.width / 2, win.height / 2), beforeFrame);
        } else {
            harness.StepFrame();
        }
    }
    recorder.Note();
    if (CLayerProbe::Layer() != nullptr && host::FindShownWidget(CUITips::kWindowName) != nullptr)
        recorder.Mark("tips-still-shown");
    run.states = recorder.States();
    run.hash = harness.TraceHash();
    ReadFlight(harness.Trace(), &run);
    const tQuestGameData* session = tQuestGameData::Instance();
    run.reply = "reward money " + std::to_string(session->mGainMoney) + " exp " +
                std::to_string(session->mGainExp) + " rewards " + std::to_string(session->mRewardList.size());
    run.requests = BattleRequests(*server);
    server->WithState([&](devserver::GameState& state) {
        if (devserver::Player* player = state.FindByUserId(kSeedUserId))
            run.serverGems = player->ItemCount("it0002") + player->ItemCount("it0003");
    });
    run.ok = harness.App().CurrentScene() == CQuestRewardScene::kSceneKey;
    if (!run.ok) run.failure = "stopped at " + recorder.Last();
    if (run.ok) run.result = ResultShown(harness);
    harness.SetProbe(nullptr);
    return run;
}

// The reviewed sequence: "state/wave@top scene" at each change, the tips tap, the record, the reply and
// the requests.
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
    seen.push_back(first.reply);
    seen.insert(seen.end(), first.requests.begin(), first.requests.end());
    seen.push_back("scratch frames " + std::to_string(first.scratchFrames));
    seen.push_back(first.result);
    EXPECT_EQ(seen, ReadGolden()) << "states " << Join(seen);
    // The trace saw the shot fly and the hulls' coatings shrink (the player's, the ship's and the island's
    // counts and the ship's after the hit at least).
    EXPECT_GT(first.flightFrames, 0);
    EXPECT_GE(first.cellCounts.size(), 3u) << ::testing::PrintToString(first.cellCounts);
    // The hash covers the flight and the scratching; the dev and release builds must print the same.
    std::printf("quest to reward: trace hash %016llx\n", static_cast<unsigned long long>(first.hash));
    // Leaving out what changes no pixel and drawing runs together leave every picture as it was.
    EXPECT_GT(first.pictureChecks, 10);
    EXPECT_EQ(first.pictureMismatches, 0);
    const tRun second = RunToReward();
    ASSERT_TRUE(second.ok) << second.failure;
    EXPECT_EQ(second.states, first.states);
    EXPECT_EQ(second.record, first.record);
    EXPECT_EQ(second.hash, first.hash);

    // The whole hull opened ends the phase early, on the same road; the island's one box (its first
    // treasure, as the start reply placed it) is in the record and the report.
    const tRun opened = RunToReward(true);
    ASSERT_TRUE(opened.ok) << opened.failure << "; states " << Join(opened.states);
    EXPECT_TRUE(opened.allOpen);
    EXPECT_LT(opened.scratchFrames, first.scratchFrames);
    EXPECT_EQ(opened.states, first.states) << "states " << Join(opened.states);
    EXPECT_EQ(opened.record, "rank 4 ended 1 boxes 2 stars 0 money 0 hp 100 cleared-before 0 continued 0");
    ASSERT_EQ(opened.requests.size(), 2u);
    EXPECT_EQ(opened.requests[1], "request 5 br=4 sc=1 lim=0 tl0=1 tm=0 si0=0 sm0=1");
}

// Allowance 2: after the first phase the second chance is offered; paid with a hundred gems it is
// bought through "doublescratch_t" and a second phase runs, declined the battle ends.
TEST(BattleScenarioTest, ASecondScratchChanceIsPaidAndPlayedOrDeclined) {
    // To the first phase's end cut as in the single phase; the chance is offered from the cut (state 0).
    const std::vector<std::string> firstPhase = {
        "-@battlestart_t", "-@battle",   "1/0@battle",  "0/-1@battle", "0/0@battle",
        "5/0@battle",      "fire",       "10/0@battle", "11/0@battle", "0/0@battle",
        "9/0@battle",      "0/0@battle", "tap-tips",    "0/1@battle",  "17/1@battle",
        "18/1@battle",     "0/1@battle"};
    const std::string start = "request 4 map=mp0002 que=qu00042 rank=0";
    const std::string end = "request 5 br=4 sc=1 lim=0 tl0=0 tm=0 si0=0 sm0=1";
    // The seed player's 55 gems and the hundred given for the chance.
    constexpr int kGemsBefore = 155;

    const tRun paid = RunToReward(false, "qu00042", "mp0002", eSecond::kAccept);
    ASSERT_TRUE(paid.ok) << paid.failure << "; states " << Join(paid.states);
    // The item use is pushed over the battle; its paid reply pops back into the cut, which goes on
    // into a second phase, its end cut, and the end.
    std::vector<std::string> second = firstPhase;
    second.insert(second.end(), {"tap-pay", "0/1@doublescratch_t", "0/1@battle", "17/1@battle", "18/1@battle",
                                 "0/1@battle", "-@QuestReward_t", "-@QuestReward"});
    EXPECT_EQ(paid.states, second) << Join(paid.states);
    EXPECT_EQ(paid.requests, (std::vector<std::string>{start, "request 8 use=iu0002 ii=it0002 in=100", end}));
    EXPECT_EQ(paid.scratchFrames, 2 * kPhaseFrames);
    EXPECT_EQ(paid.serverGems, kGemsBefore - kDoubleScratchGems);

    const tRun declined = RunToReward(false, "qu00042", "mp0002", eSecond::kDecline);
    ASSERT_TRUE(declined.ok) << declined.failure << "; states " << Join(declined.states);
    std::vector<std::string> over = firstPhase;
    over.insert(over.end(), {"tap-decline", "-@QuestReward_t", "-@QuestReward"});
    EXPECT_EQ(declined.states, over) << Join(declined.states);
    EXPECT_EQ(declined.requests, (std::vector<std::string>{start, end}));
    EXPECT_EQ(declined.scratchFrames, kPhaseFrames);
    EXPECT_EQ(declined.serverGems, kGemsBefore);
    EXPECT_EQ(declined.record, paid.record);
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

tContinueRun RunToContinue(int32_t gems) {
    tContinueRun run;
    BattleHarness harness(SmallWindow());
    CLayerProbe probe;
    CStateRecorder recorder(harness);
    auto fail = FailWith(run, recorder, harness);
    const std::string opened = OpenToFirstAim(harness, probe, recorder, "qu9001", [gems] {
        cut_test::LoadRows(eMasterTable::kItemUse, R"([{"id":"iu0001","itemId":["it0002"],"count":[100]}])");
        tUserItem::Instance()->mItemList = {{tUserItem::kGemId, gems}};
        tUserItem::Instance()->mUseId.clear();
    });
    if (!opened.empty()) return fail(opened);
    // Set by hand: the player's fixture ship (parts without pictures) has no coating for the enemy's shots to
    // scratch, and the enemy does not yet scratch a hull to its end; a loss is otherwise out of reach.
    CLayerProbe::Layer()->PlayerSlot().mShip->Record().mHp = 0;
    if (!harness.Fire(kShotDegrees, kShotLength)) return fail("the gun never became ready");
    CBattleCockpit0* cockpit = CLayerProbe::Layer()->Cockpit();
    auto shown = [](CAppModalUI2* dialog) { return dialog != nullptr && dialog->IsShow(); };
    recorder.StepUntil([&] { return shown(cockpit->GetContinueDialog()); }, kEndFrames);
    if (!shown(cockpit->GetContinueDialog())) return fail("no continue window, state " + recorder.Last());
    harness.StepFrames(kTipsReadFrames);
    recorder.Mark("tap-continue");
    TapButton(harness, cockpit->GetContinueDialog(), CAppModalUI2::kButton1);
    recorder.StepUntil([&] { return shown(cockpit->GetContinueCheckDialog()); }, kCutFrames);
    if (!shown(cockpit->GetContinueCheckDialog())) return fail("no check window, state " + recorder.Last());
    harness.StepFrames(kTipsReadFrames);
    recorder.Mark("tap-yes");
    TapButton(harness, cockpit->GetContinueCheckDialog(), CAppModalUI2::kButton1);
    harness.StepFrames(2);
    recorder.Note();
    run.scene = harness.App().CurrentScene();
    run.useId = tUserItem::Instance()->mUseId;
    // No server answers here: the request is dropped so that no reply outlives the app.
    if (CNetworkManager::mpInstance) CNetworkManager::mpInstance->Cancel();
    if (gems >= 100) {
        recorder.StepUntil([&] { return probe.IsReadyToFire(); }, kCutFrames);
        if (!probe.IsReadyToFire())
            return fail("never ready to fire after the continue, state " + recorder.Last());
        const CBattleLayer2::tShipSlot& player = CLayerProbe::Layer()->PlayerSlot();
        run.skillsReady = true;
        for (int32_t left : player.mSkillLeft) run.skillsReady = run.skillsReady && left == 0;
        CBattleCockpit0::CStatus* status = cockpit->GetStatus(0);
        if (status && status->mDamageBar && status->mDamageBar->GetBar())
            run.drainPercent = static_cast<int>(status->mDamageBar->GetBar()->getPercent());
        run.continued = tBattleTemp::Instance()->mIsContinue;
    } else {
        harness.StepFrames(kSettleFrames);
        recorder.Note();
    }
    run.states = recorder.States();
    harness.SetProbe(nullptr);
    return run;
}

TEST(BattleScenarioTest, ALostBattleContinuesWithAHundredGemsAndSendsToTheShopWithout) {
    const tContinueRun paid = RunToContinue(100);
    ASSERT_TRUE(paid.failure.empty()) << paid.failure << "; states " << Join(paid.states);
    // The shot hits the enemy (its cut, 0, and the scratch evaluation, 9); lost at the turn's end (20 after
    // the end cut, 12 and 13 pass within a frame); the continue cut runs under the pushed request, and 4
    // passes within a frame on the way to the player's aim.
    const std::vector<std::string> lost = {"-@battle",   "1/0@battle",  "0/-1@battle",  "0/0@battle",
                                           "5/0@battle", "10/0@battle", "11/0@battle",  "0/0@battle",
                                           "9/0@battle", "20/0@battle", "tap-continue", "tap-yes"};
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
