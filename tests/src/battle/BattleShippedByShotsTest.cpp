// On the shipped content against the dev server, by shots alone (no hit points set by hand): a quest
// won wave by wave to its result screen, and a quest lost to its continue window. Both start through
// the quest start request as the seed player with the shipped cards and ship of BattleSoak.h.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BattleSoak.h"
#include "battle/CBattleCockpit0.h"
#include "scene/CQuestRewardScene.h"
#include "support/SeedServer.h"

namespace {

using namespace battle_scenario;

// Frames a whole quest may take: three waves of turns, their cuts, the reward request.
constexpr int kQuestFrames = 40000;
// A shot that reaches the enemy (the same as the scripted battles').
constexpr float kAimDegrees = kShotDegrees;

struct tShotRun {
    std::string failure;
    std::vector<std::string> states;
    int shots = 0;
    bool resultShown = false;
    bool continueShown = false;
};

// Plays `questId` by shots until the result screen or the continue window; `level` is the level of the
// player's cards.
tShotRun PlayByShots(const char* questId, const char* mapId, int level) {
    tShotRun run;
    std::unique_ptr<devserver::DevServer> server = testing_support::StartSeedServer();
    if (!server) {
        run.failure = "no dev server";
        return run;
    }
    BattleHarness harness(SmallWindow());
    CLayerProbe probe;
    CStateRecorder recorder(harness);
    auto fail = FailWith(run, recorder, harness);
    const std::string opened = OpenThroughQuestStart(harness, probe, recorder, questId, mapId, {}, [level] {
        battle_soak::ShippedPlayer();
        for (tUserCardOne& card : TSingleton<CUserData>::mpInstance->mCard.mCardList) card.mLevel = level;
    });
    if (!opened.empty()) return fail(opened);
    int windowFrames = 0;
    for (int i = 0; i < kQuestFrames; ++i) {
        AwaitPostedReply();
        recorder.Note();
        if (harness.App().CurrentScene() == CQuestRewardScene::kSceneKey) {
            run.resultShown = true;
            break;
        }
        CBattleLayer2* layer = CLayerProbe::Layer();
        CBattleCockpit0* cockpit = layer ? layer->Cockpit() : nullptr;
        if (cockpit && cockpit->GetContinueDialog() && cockpit->GetContinueDialog()->IsShow()) {
            run.continueShown = true;
            break;
        }
        const bool tips = host::FindShownWidget(CUITips::kWindowName) != nullptr;
        windowFrames = tips ? windowFrames + 1 : 0;
        if (windowFrames == kTipsReadFrames) {
            const eng::Size win = CAppTool::WinSize();
            harness.Tap(eng::Point(win.width / 2, win.height / 2));
        } else if (probe.IsReadyToFire()) {
            harness.StepFrames(kSettleFrames);
            ++run.shots;
            if (!harness.Fire(kAimDegrees, kShotLength)) return fail("the gun never became ready");
        } else {
            harness.StepFrame();
        }
    }
    run.states = recorder.States();
    harness.SetProbe(nullptr);
    return run;
}

// The training voyage (one ship, en0001) won with the cards at level 10, sunk by shots, to the result
// screen after the server's reward reply.
TEST(BattleShippedByShotsTest, AShippedQuestIsWonByShotsToItsResultScreen) {
    const tShotRun run = PlayByShots("qu00011", "mp0016", 10);
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    EXPECT_TRUE(run.resultShown) << "after " << run.shots << " shots: " << Join(run.states);
    EXPECT_GT(run.shots, 0);
}

// The third quest of the first map (a ship, a ship with monsters, a monster) with the cards at level 1:
// the enemy's shots sink the player, and the continue window comes up.
TEST(BattleShippedByShotsTest, AShippedQuestIsLostByShotsToItsContinueWindow) {
    const tShotRun run = PlayByShots("qu00012", "mp0001", 1);
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    EXPECT_TRUE(run.continueShown) << "after " << run.shots << " shots: " << Join(run.states);
    EXPECT_GT(run.shots, 0);
}

}  // namespace
