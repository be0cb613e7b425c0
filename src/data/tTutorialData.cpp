/*
 * Maps a quest, and in battle also the wave and turn, to a tutorial number by scanning two
 * constant tables from the top. The first matching row wins; a null id or no match gives kNone.
 */
#include "data/tTutorialData.h"

#include <cstring>

namespace {

struct tResultRow {
    const char* mQuestId;
    int16_t mTutorial;
};

struct tBattleRow {
    const char* mQuestId;
    int16_t mTutorial;
    uint8_t mWave;
    uint8_t mTurn;
};

constexpr tResultRow kResultRows[] = {
    {"qu00000", 31},
    {"qu00005", 13},
    {"qu00012", 15},
    {"qu00036", 16},
};

// A quest can have several rows: qu00000 gives 1 at wave 0 turn 0 and 2 at wave 0 turn 1. Keep
// each combination of quest, wave and turn unique, since a later duplicate is never reached.
constexpr tBattleRow kBattleRows[] = {
    {"qu00000", 1, 0, 0},  {"qu00000", 2, 0, 1},  {"qu00000", 3, 1, 0},  {"qu00000", 4, 2, 0},
    {"qu00002", 6, 0, 0},  {"qu00002", 11, 1, 0}, {"qu00003", 8, 1, 0},  {"qu00003", 9, 2, 0},
    {"qu00004", 18, 0, 0}, {"qu00007", 19, 0, 0}, {"qu00010", 20, 0, 0}, {"qu00013", 21, 0, 0},
    {"qu00016", 22, 0, 0}, {"qu00019", 23, 0, 0}, {"qu00082", 12, 0, 0}, {"qu00083", 12, 0, 0},
    {"qu00084", 12, 0, 0}, {"qu00085", 12, 0, 0}, {"qu00086", 12, 0, 0}, {"qu80000", 17, 0, 0},
    {"qu80001", 17, 0, 0}, {"qu80002", 17, 0, 0}, {"qu80003", 17, 0, 0}, {"qu80004", 17, 0, 0},
    {"qu00106", 18, 0, 0}, {"qu00106", 19, 2, 0},
};

}  // namespace

int16_t tResultTutorialData::IsAppear(const char* questId) {
    if (!questId) return kNone;
    for (const tResultRow& row : kResultRows) {
        if (std::strcmp(row.mQuestId, questId) == 0) return row.mTutorial;
    }
    return kNone;
}

int16_t tBattleTutorialData::IsAppear(const char* questId, int wave, int turn) {
    if (!questId) return kNone;
    for (const tBattleRow& row : kBattleRows) {
        // The row's bytes are compared as ints, so a negative wave or turn matches nothing.
        if (row.mWave == wave && row.mTurn == turn && std::strcmp(row.mQuestId, questId) == 0) {
            return row.mTutorial;
        }
    }
    return kNone;
}
