// The two fixed tables that pick the tutorial page shown for the first quests: one on the quest result
// screen, one in the battle at a wave and turn. Static look-ups, no state.
#pragma once

#include <cstdint>

class tResultTutorialData {
public:
    static constexpr int16_t kNone = -1;
    // The result-screen tutorial number of the quest, or -1.
    static int16_t IsAppear(const char* questId);
};

class tBattleTutorialData {
public:
    static constexpr int16_t kNone = -1;
    // The battle tutorial number of the first row with that wave, turn and quest, or -1.
    static int16_t IsAppear(const char* questId, int wave, int turn);
};
