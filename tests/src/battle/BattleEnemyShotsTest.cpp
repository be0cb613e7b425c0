// The shipped enemies win a battle left to them: the player fires blanks (a test card whose shot flies
// from the gun with no brush), so only the enemy's aimed shots scratch, and each one that starts on
// covered coating opens it until the player's ship sinks. The plain ship en0001, the boss en0006 and the
// monster group en0003 (no gun: it fires its card when its countdown runs out).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BattleSoak.h"
#include "CutSceneFixture.h"
#include "battle/CBattleBullet.h"
#include "engine/io/FileUtils.h"
#include "masterdata/MasterTableBuilder.h"

namespace {

using namespace battle_scenario;

// A shipped table with rows of the test added in front (the shipped order is then not sorted).
void LoadShippedRowsPlus(eMasterTable table, const char* file, const std::string& rows) {
    std::ifstream in(testing_support::SourceDir() / "content/master" / file);
    std::stringstream text;
    text << in.rdbuf();
    std::string source = text.str();
    const size_t sorted = source.find("\"sorted\": true");
    ASSERT_NE(sorted, std::string::npos) << file;
    source.replace(sorted, 14, "\"sorted\": false");
    const size_t start = source.find("\"rows\": [");
    ASSERT_NE(start, std::string::npos) << file;
    source.insert(start + 9, rows + ",");
    std::string error;
    std::vector<uint8_t> image = masterdata::BuildTable(GetMasterTableLayout(table), source, &error);
    ASSERT_FALSE(image.empty()) << error;
    eng::FileBytes bytes(new uint8_t[image.size()]);
    std::copy(image.begin(), image.end(), bytes.get());
    ASSERT_TRUE(CResourceData::Instance()->LoadTable(table, std::move(bytes), image.size()));
}

// The blank: a card whose shot leaves the gun upwards and touches nothing (no brush, no bomb).
void BlankPlayer(const char* enemy, int level) {
    LoadShippedRowsPlus(eMasterTable::kBullet1, "bullet_list.json",
                        R"({"id": "tm9999", "type": 0, "speed": 600.0, "timeScale": 1.0, "bomKind": 1,
                            "layoutKind": 6, "count": 1, "picture": ["tm010"]})");
    LoadShippedRowsPlus(eMasterTable::kCard1, "card_list.json",
                        R"({"id": "cd9999", "element": 1, "attack": 1, "bulletId": "tm9999"})");
    LoadShippedRowsPlus(eMasterTable::kQuest, "quest_list2.json",
                        std::string(R"({"id": "qu09999", "mapId": "mp0016", "waveEnemyId": [")") + enemy +
                            R"("], "waveLevel": [)" + std::to_string(level) + "]}");
    battle_soak::ShippedPlayer();
    for (tUserCardOne& card : TSingleton<CUserData>::mpInstance->mCard.mCardList) card.mCardId = "cd9999";
}

// A blank fired straight up: far from the enemy's hull.
constexpr float kBlankDegrees = 270.0f;
constexpr float kBlankLength = 144.0f;
// Enemy shots a battle may take before the player sinks.
constexpr int kMaxEnemyShots = 30;
// Frames from one aim to the next: the shot, both turns' cuts and the enemy's shot.
constexpr int kTurnFrames = 3000;

struct tLeftRun {
    std::string failure;
    std::vector<std::string> states;
    int enemyShots = 0;
    // Enemy shots that opened coating of the player's hull.
    int opening = 0;
    bool lost = false;
    float rate = 1.0f;
};

tLeftRun LeaveToEnemy(const char* enemy, int level) {
    tLeftRun run;
    BattleHarness harness(SmallWindow());
    CLayerProbe probe;
    CStateRecorder recorder(harness);
    auto fail = FailWith(run, recorder, harness);
    const std::string failure =
        OpenToFirstAim(harness, probe, recorder, "qu09999", {}, [&] { BlankPlayer(enemy, level); });
    if (!failure.empty()) return fail(failure);
    CBattleLayer2* layer = CLayerProbe::Layer();
    CBattleShip* player = layer->PlayerSlot().mShip;
    while (run.enemyShots < kMaxEnemyShots && !run.lost) {
        if (!harness.Fire(kBlankDegrees, kBlankLength)) return fail("the blank was not fired");
        // Up to the enemy's shot, then up to the player's next aim or the defeat.
        if (!recorder.StepUntil([&] { return layer->nState == 10 && layer->mTurnSide == 1; }, kTurnFrames))
            return fail("the enemy did not fire");
        const uint32_t before = player->Area();
        ++run.enemyShots;
        recorder.StepUntil([&] { return probe.IsReadyToFire() || layer->nState == 20; }, kTurnFrames);
        if (player->Area() < before) ++run.opening;
        run.lost = layer->nState == 20;
        if (!run.lost && !probe.IsReadyToFire()) return fail("no next aim");
        harness.StepFrames(kSettleFrames);
    }
    run.rate = player->AreaRate();
    run.states = recorder.States();
    harness.SetProbe(nullptr);
    return run;
}

struct tEnemyCase {
    const char* enemy;
    int level;
};

class BattleEnemyShotsTest : public ::testing::TestWithParam<tEnemyCase> {};

TEST_P(BattleEnemyShotsTest, ABattleLeftToTheEnemyEndsInALoss) {
    const tLeftRun run = LeaveToEnemy(GetParam().enemy, GetParam().level);
    ASSERT_TRUE(run.failure.empty()) << run.failure << "; states " << Join(run.states);
    EXPECT_TRUE(run.lost) << "after " << run.enemyShots << " enemy shots the player's area rate is "
                          << run.rate;
    // Every aimed shot starts on a covered place of the player's hull; most open some of it (a bomb of a
    // shot may also fall where an earlier one opened).
    EXPECT_GE(run.opening * 2, run.enemyShots)
        << run.opening << " of " << run.enemyShots << " shots opened coating";
}

INSTANTIATE_TEST_SUITE_P(Shipped, BattleEnemyShotsTest,
                         ::testing::Values(tEnemyCase{"en0001", 1}, tEnemyCase{"en0006", 15},
                                           tEnemyCase{"en0003", 6}),
                         [](const ::testing::TestParamInfo<tEnemyCase>& info) {
                             return std::string(info.param.enemy);
                         });

}  // namespace
