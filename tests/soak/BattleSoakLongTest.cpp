// The long battle soak: every shipped quest, BRIVEL_SOAK_SEEDS seeds each (3 unless set), played by the
// soak's random touches with every frame checked (tests/src/battle/BattleSoak.h). Out of the default
// run: `ctest --preset soak` or build/ci/tests/soak_tests (BRIVEL_SOAK_QUESTS=qu00001,qu00002 plays those
// only). Prints one line per battle and the totals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BattleSoak.h"

namespace {

using namespace battle_soak;

constexpr int kDefaultSeeds = 3;
// Frames one battle may take (about 17 minutes of play: eleven waves of a continued quest).
constexpr int kLongFrames = 60000;

// BRIVEL_SOAK_QUESTS: a comma-separated list of quest ids to play instead of all.
std::vector<std::string> Quests() {
    const char* text = std::getenv("BRIVEL_SOAK_QUESTS");
    if (!text || !*text) return ShippedQuests();
    std::vector<std::string> quests;
    std::stringstream list(text);
    for (std::string quest; std::getline(list, quest, ',');)
        if (!quest.empty()) quests.push_back(quest);
    return quests;
}

int Seeds() {
    const char* text = std::getenv("BRIVEL_SOAK_SEEDS");
    const int seeds = text ? std::atoi(text) : kDefaultSeeds;
    return seeds > 0 ? seeds : kDefaultSeeds;
}

TEST(BattleSoakLongTest, EveryShippedQuestEndsUnderRandomTouches) {
    const std::vector<std::string> quests = Quests();
    ASSERT_FALSE(quests.empty());
    std::map<std::string, int> ends;
    long long frames = 0;
    int battles = 0;
    int turns = 0;
    std::vector<std::string> failures;
    for (const std::string& quest : quests) {
        for (int s = 1; s <= Seeds(); ++s) {
            const uint32_t seed = static_cast<uint32_t>(s * 7919);
            const tSoakRun run = RunSoak(quest, seed, kLongFrames);
            ++battles;
            frames += run.frames;
            turns += run.turns;
            ++ends[run.failure.empty() ? EndName(run.end) : "failed"];
            std::printf(
                "soak %s seed %u: %s after %d frames, %d turns, %d drags, %d cancels, %d taps, %d "
                "menus%s%s\n",
                quest.c_str(), seed, EndName(run.end), run.frames, run.turns, run.shots, run.cancels,
                run.taps, run.menus, run.failure.empty() ? "" : "; FAILED: ", run.failure.c_str());
            std::fflush(stdout);
            if (!run.failure.empty())
                failures.push_back(quest + " seed " + std::to_string(seed) + ": " + run.failure +
                                   "; states " + battle_scenario::Join(run.states));
        }
    }
    std::printf(
        "soak totals: %d battles, %lld frames, %d turns; ends: win %d, loss %d, retire %d, failed %d\n",
        battles, frames, turns, ends["win"], ends["loss"], ends["retire"], ends["failed"]);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

}  // namespace
