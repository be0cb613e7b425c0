// Quest master records: cost and rewards by quest rank, the enemy of each wave at a rank, and the
// number of waves of a quest that continues in the rows after it.
#pragma once

#include "data/tEnemyParam.h"
#include "data/tMasterRow.h"

// One wave slot of a quest: enemy id and level.
struct tQuestParamEnemy {
    const char* mId = nullptr;
    unsigned mLevel = 0;

    const tEnemyParam* pEnemy() const { return tEnemyParam::Find(mId); }
};

class tQuestParam : public tMasterRow<168> {
public:
    static constexpr int kNumWaves = 8;
    static constexpr int kNumRankBonus = 5;
    static constexpr uint16_t kFlagNoContinue = 0x01;
    static constexpr uint16_t kFlagContinued = 0x04;

    static const tQuestParam* Find(const char* id);

    const char* Id() const { return Text(0); }
    const char* Name() const { return Text(4); }
    // The map the quest belongs to (the battle's ship set-up reads it).
    const char* MapId() const { return Text(8); }
    const char* BattleSetup() const { return Text(12); }
    unsigned ApLow() const { return U32(16); }
    unsigned ApTop() const { return U32(20); }
    // Level bonus for rank 1..5 (5 and above); 0 outside.
    unsigned RankBonus(int i) const { return i >= 0 && i < kNumRankBonus ? U32(88 + 4 * i) : 0; }
    unsigned ExpLow() const { return U32(140); }
    unsigned ExpTop() const { return U32(144); }
    unsigned MoneyLow() const { return U32(148); }
    unsigned MoneyTop() const { return U32(152); }
    const char* RewardId() const { return Text(156); }
    unsigned RewardCount() const { return U16(160); }
    unsigned Flags() const { return U16(162); }
    bool IsNoContinue() const { return (Flags() & kFlagNoContinue) != 0; }
    bool IsContinued() const { return (Flags() & kFlagContinued) != 0; }
    const char* Placement() const { return Text(164); }

    // Slot of wave 0..7; an empty slot for any other wave.
    tQuestParamEnemy QuestEnemy(int wave) const;
    const char* EnemyId(int wave) const { return QuestEnemy(wave).mId; }
    unsigned EnemyLevel(int wave) const { return QuestEnemy(wave).mLevel; }
    const tEnemyParam* pEnemy(int wave) const { return QuestEnemy(wave).pEnemy(); }
    // Enemy level bonus of a rank: none at rank 0, the fifth for ranks 5 and above.
    unsigned QuestAddRank(unsigned rank) const;
    // The enemy of a wave at a rank; the empty value when the wave has no enemy row.
    tEnemyParamEx Enemy(int wave, unsigned rank) const;
    // Values at a rank between the rank-0 and top-rank values.
    unsigned Ap(int rank, int topRank) const;
    unsigned GainExp(int rank, int topRank) const;
    unsigned GainMoney(int rank, int topRank) const;
    // Waves of this row before the first empty slot.
    int NumBattleCore() const;
    // Waves of the whole quest, following its continuation rows up to the table end.
    unsigned NumBattle() const;
    // Waves that count as enemies (a last treasure-island wave does not).
    unsigned NumEnemy() const;
    // The first wave is a friendship or duel battle.
    bool IsFriendShipBattle() const;
};
