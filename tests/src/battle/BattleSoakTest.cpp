// The short soak of the default suite: a few shipped quests, one seed each, played by the soak's random
// touches with every frame checked (BattleSoak.h). The long soak over every shipped quest and many
// seeds is the program soak_tests (label "soak", README).
#include <gtest/gtest.h>

#include <string>

#include "BattleSoak.h"

namespace {

using namespace battle_soak;

// Frames one short battle may take (about four minutes of play).
constexpr int kShortFrames = 15000;

struct tShortCase {
    const char* quest;
    uint32_t seed;
};

class BattleSoakTest : public ::testing::TestWithParam<tShortCase> {};

TEST_P(BattleSoakTest, ASeededBattleOfRandomTouchesEnds) {
    const tSoakRun run = RunSoak(GetParam().quest, GetParam().seed, kShortFrames);
    ASSERT_TRUE(run.failure.empty()) << run.quest << " seed " << run.seed << ": " << run.failure
                                     << "; states " << battle_scenario::Join(run.states);
    EXPECT_NE(run.end, eEnd::kNone);
    std::printf("soak %s seed %u: %s after %d frames, %d turns, %d drags, %d cancels, %d taps, %d menus\n",
                run.quest.c_str(), run.seed, EndName(run.end), run.frames, run.turns, run.shots, run.cancels,
                run.taps, run.menus);
}

// A plain ship, a treasure island alone, the tutorial's three waves, a ship, a ship with monsters and
// a monster, and a friendship battle (its rival's ship once had no coating, so its wave never ended).
INSTANTIATE_TEST_SUITE_P(Shipped, BattleSoakTest,
                         ::testing::Values(tShortCase{"qu00011", 1}, tShortCase{"qu00005", 2},
                                           tShortCase{"qu00000", 3}, tShortCase{"qu00001", 4},
                                           tShortCase{"qu00040", 5}),
                         [](const ::testing::TestParamInfo<tShortCase>& info) {
                             return std::string(info.param.quest);
                         });

}  // namespace
