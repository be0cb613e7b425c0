/*
 * Answers questions about a quest row: its cost and gains at a rank, the enemy in each wave, and
 * how many waves there are. Costs and gains share one linear interpolation. Wave counts start from
 * the slots of a single row and, for a continued quest, are summed along the following rows
 * through the master-data holder.
 */
#include "data/tQuestParam.h"

#include <algorithm>

#include "data/CResourceData.h"

namespace {

constexpr int kMaxRankDivisor = 6;
constexpr unsigned kEnemyTypeIsland = 4;
constexpr unsigned kEnemyTypeFriend = 5;
constexpr unsigned kEnemyTypeDuel = 8;

// Low 10, top 40, rank 2 of 4 gives 10 + 0.5 * 30 = 25. The divisor is held to 1..6, so a top rank
// of 0 does not divide by zero. The rank is not clamped: one above the divisor goes past the top
// value. Floats let the top lie below the low value without unsigned wraparound.
unsigned Interpolate(unsigned low, unsigned top, int rank, int topRank) {
    int divisor = std::clamp(topRank, 1, kMaxRankDivisor);
    float value = static_cast<float>(low) + static_cast<float>(rank) / static_cast<float>(divisor) *
                                                (static_cast<float>(top) - static_cast<float>(low));
    return MasterTruncate(value);
}

}  // namespace

const tQuestParam* tQuestParam::Find(const char* id) {
    const CResourceData* data = CResourceData::Instance();
    return data ? data->pQuest(id) : nullptr;
}

tQuestParamEnemy tQuestParam::QuestEnemy(int wave) const {
    if (wave < 0 || wave >= kNumWaves) return {};
    // Slots are 8 bytes apart, id then level: wave 2 reads its id at 40 and its level at 44.
    return {Text(24 + 8 * wave), U32(28 + 8 * wave)};
}

unsigned tQuestParam::QuestAddRank(unsigned rank) const {
    if (rank == 0) return 0;
    // Rank 1 uses bonus index 0; rank 7 is cut to 5 and uses index 4.
    return RankBonus(static_cast<int>(std::min(rank, static_cast<unsigned>(kNumRankBonus))) - 1);
}

tEnemyParamEx tQuestParam::Enemy(int wave, unsigned rank) const {
    tQuestParamEnemy slot = QuestEnemy(wave);
    tEnemyParamEx enemy;
    // The rank bonus goes in twice: added to the level, and on its own as the last argument.
    enemy.Initialize(slot.pEnemy(), slot.mLevel + QuestAddRank(rank), QuestAddRank(rank));
    return enemy;
}

unsigned tQuestParam::Ap(int rank, int topRank) const {
    return Interpolate(ApLow(), ApTop(), rank, topRank);
}

unsigned tQuestParam::GainExp(int rank, int topRank) const {
    return Interpolate(ExpLow(), ExpTop(), rank, topRank);
}

unsigned tQuestParam::GainMoney(int rank, int topRank) const {
    return Interpolate(MoneyLow(), MoneyTop(), rank, topRank);
}

int tQuestParam::NumBattleCore() const {
    int n = 0;
    while (n < kNumWaves && Text(24 + 8 * n)) ++n;
    return n;
}

unsigned tQuestParam::NumBattle() const {
    if (!IsContinued()) return static_cast<unsigned>(NumBattleCore());
    const CResourceData* data = CResourceData::Instance();
    unsigned total = 0;
    // The chain ends at its first short row, or at the table end when the data never closes it.
    for (const tQuestParam* row = this; row; row = data ? data->pQuestNext(row) : nullptr) {
        // A row without the continued flag is stepped over, not taken as the end of the chain.
        if (!row->IsContinued()) continue;
        int waves = row->NumBattleCore();
        total += static_cast<unsigned>(waves);
        // A full row means more may follow: rows with 8 and 3 waves give 11 and stop at the
        // second.
        if (waves < kNumWaves) break;
    }
    return total;
}

unsigned tQuestParam::NumEnemy() const {
    unsigned n = NumBattle();
    // The island check applies only to quests of fewer than 8 waves. Three waves ending in an
    // island count as 2 enemies.
    if (n >= static_cast<unsigned>(kNumWaves)) return n;
    int last = NumBattleCore() - 1;
    const tEnemyParam* enemy = last >= 0 ? pEnemy(last) : nullptr;
    return enemy && enemy->Type() == kEnemyTypeIsland && n > 0 ? n - 1 : n;
}

bool tQuestParam::IsFriendShipBattle() const {
    const tEnemyParam* enemy = pEnemy(0);
    return enemy && (enemy->Type() == kEnemyTypeFriend || enemy->Type() == kEnemyTypeDuel);
}
