// Enemy master records of the two enemy tables and the enemy at a level. Only the rows, their lookups
// and the level values; what the battle builds from an enemy is the battle's.
#pragma once

#include "data/tMasterRow.h"

class tEnemyParam : public tMasterRow<136> {
public:
    static constexpr int kNumCards = 5;
    // Kind of treasure box assumed when the reward has no master row.
    static constexpr int kDefaultTreasureBox = 2;

    // First enemy table, then the second; null for a null id or in neither.
    static const tEnemyParam* Find(const char* id);

    const char* Id() const { return Text(0); }
    // 4 treasure island (no enemy wave), 5 friendship battle, 8 duel; the battle reads the others.
    unsigned Type() const { return U32(8); }
    unsigned Telop() const { return U32(12); }
    nElement Element() const { return static_cast<nElement>(I32(16)); }
    // The leader card id, or the card id of slot 0 when the row names none.
    const char* LeaderCardId() const;
    const char* Layout() const { return Text(24); }
    float ConditionRate() const { return F32(28); }
    int GraphicNo() const { return I8(37); }
    int Distance() const { return I16(38); }
    unsigned TurnCycle() const { return U32(40); }
    unsigned BaseHp() const { return U32(44); }
    const char* HpCurveId() const { return Text(48); }
    unsigned BaseDefence() const { return U32(52); }
    const char* DefenceCurveId() const { return Text(56); }
    // Card slot i (0..4): id, level and the two small values; null / 0 outside.
    const char* CardId(int i) const { return IsSlot(i) ? Text(60 + 8 * i) : nullptr; }
    unsigned CardLevel(int i) const { return IsSlot(i) ? U16(64 + 8 * i) : 0; }
    uint8_t CardValueA(int i) const { return IsSlot(i) ? U8(66 + 8 * i) : 0; }
    uint8_t CardValueB(int i) const { return IsSlot(i) ? U8(67 + 8 * i) : 0; }
    float RareBombChance() const { return F32(108); }
    unsigned NumBomb0() const { return U32(112); }
    unsigned NumBomb1() const { return U32(116); }
    unsigned NumTreasureBox() const { return U32(120); }
    // The scratch reward: an item id or a card id, its count, and the money of one money item.
    const char* ScratchTreasureId() const { return Text(124); }
    unsigned ScratchTreasureCount() const { return U32(128); }
    unsigned ScratchMoney() const { return U32(132); }

    // Hit points and defence at a level: base + the curve's value there (0 without the curve).
    unsigned _CulcHp(unsigned level) const;
    unsigned _CulcDefence(unsigned level) const;
    // Box kind of the scratch reward: its item's, else its card's, else 2.
    int ScratchTreasureBox() const;

private:
    static bool IsSlot(int i) { return i >= 0 && i < kNumCards; }
};

// The enemy as it fights at a level: a plain value. It refers to its master row instead of copying it
// (a copied row could not resolve its texts), so it is valid until the tables are loaded again.
struct tEnemyParamEx {
    const tEnemyParam* mParam = nullptr;
    uint16_t mLevel = 0;
    uint16_t mAddRank = 0;
    uint32_t mHp = 0;
    uint32_t mDefence = 0;
    uint32_t mDefenceRate = 0;

    // The row at a level with a quest-rank bonus; a null row gives the empty value.
    void Initialize(const tEnemyParam* row, unsigned level, unsigned addRank);
};
