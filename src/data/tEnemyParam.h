// Enemy master records of the two enemy tables and the enemy at a level: the rows, their lookups, the
// level values, the enemy's cards and the dealing of the scratch cells' contents. What the battle builds
// from an enemy is the battle's; the members that ask the battle formulas are defined in
// battle/tEnemyParamEx_Battle.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "app/CAppArray.h"
#include "data/tCardParam.h"
#include "data/tMasterRow.h"

class tEnemyParam : public tMasterRow<136> {
public:
    static constexpr int kNumCards = 5;
    // Kind of treasure box assumed when the reward has no master row.
    static constexpr int kDefaultTreasureBox = 2;

    // What a scratch cell holds.
    enum nScratch : int32_t {
        kScratchBom0 = 0,
        kScratchBom1 = 1,
        kScratchRareBom = 2,
        kScratchTreasureBox = 3,
        kScratchMoney = 4,
        kScratchStar = 5,
        kScratchIslandBox = 6,
    };
    // Banner kind of the battle start; 1 and 2 mark a boss battle.
    enum nTelop : uint32_t { kTelopNone = 0, kTelopBoss1 = 1, kTelopBoss2 = 2 };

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
    // The card of slot s (0..4) cleared and filled from the slot: its master record (also answered, null
    // without one), level, the slot's two small values in swapped order and the card's element (-1
    // without a record). Other slots give no card at level 1.
    const tCardParam* _CardParamEx(int slot, tCardParamEx* out) const;
    // Deals one content to each of n scratch cells, the L cells (the set bits of lMask) first: maybe one
    // rare bomb in an L cell, the bombs and boxes of the row, money for the rest, shuffled.
    void ScratchPoint(std::vector<nScratch>* out, uint32_t lMask, unsigned n) const;
    // Picture (background) or icon file of a scratch content; box kinds 2..5 for boxes; null for none.
    static const char* pScratchTextureName(int content, bool background, int box);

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

    // Highest level an enemy's card reaches with the quest-rank bonus.
    static constexpr unsigned kMaxCardLevel = 99;
    // Cards of one side in a battle: the five slots and a helper.
    using tCards = CAppArray<tCardParamEx, 6>;

    // The row at a level with a quest-rank bonus; a null row gives the empty value.
    void Initialize(const tEnemyParam* row, unsigned level, unsigned addRank);
    // Hit points left at a remaining area rate of the hull; negative once it has sunk below its
    // condition. Nothing without a row.
    int Hp(float areaRate) const;
    // The hull has sunk at that remaining area rate; false without a row.
    bool IsDeadHp(float areaRate) const;
    // The card of a slot, its level raised by the added quest rank up to 99.
    tCardParamEx CardParamEx(int slot) const;
    // The cards of slots 0..4 that exist, in slot order.
    tCards CardS() const;
};
