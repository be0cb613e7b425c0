// Card master records of both card tables, the rarity and passive-skill records, and the card as placed
// in a deck: the formulas that turn a row and its growth curves into attack, skill turns, experience,
// prices and evolution needs.
#pragma once

#include <string>
#include <vector>

#include "data/tBulletParam.h"
#include "data/tMasterRow.h"

class tPassiveParam;

class tRareParam : public tMasterRow<28> {
public:
    // Kind of treasure box assumed when a card has no rarity row.
    static constexpr int kDefaultTreasureBox = 2;

    static const tRareParam* Find(nRare rarity);
    // The maximum level of a rarity; 0 without its row.
    static unsigned MaxLevel(nRare rarity);
    static unsigned ClampLevel(unsigned level, nRare rarity);

    unsigned SellGem() const { return U32(4); }
    unsigned MaxLevel() const { return U32(16); }
    int TreasureBox() const { return I32(24); }
};

class tPassiveParam : public tMasterRow<16> {
public:
    static const tPassiveParam* Find(const char* id);
    static unsigned IdToInt(const char* id) { return MasterIdToInt(id, "pv"); }

    const char* Id() const { return Text(0); }
    const char* Name() const { return Text(4); }
    int Base() const { return I32(8); }
    const char* CurveId() const { return Text(12); }
    // Base value + the curve's value at level.
    int Attack(unsigned level) const;
};

class tCardParam : public tMasterRow<148> {
public:
    enum nBullet { kBulletNormal = 0, kBulletSecond = 1, kBulletSkill = 2 };
    static constexpr int kNumMaterials = 5;

    // First card table, then the second.
    static const tCardParam* Find(const char* id);
    // Appends the cards of the first table that have a card-library entry.
    static void Find(std::vector<const tCardParam*>& list);
    static unsigned IdToInt(const char* id) { return MasterIdToInt(id, "cd"); }
    static unsigned BulletIdToInt(const char* id) { return MasterIdToInt(id, "tm"); }

    const char* Id() const { return Text(0); }
    const char* Name() const { return Text(4); }
    const char* Caption() const { return Text(8); }
    // Speech line of kind 0..3; null for other kinds.
    const char* Speech(int kind) const;
    const char* Picture() const { return Text(28); }
    const char* BulletPicture() const { return Text(32); }
    nRare Rare() const { return U32(36); }
    nElement Element() const { return static_cast<nElement>(I32(40)); }
    const char* ShotName() const { return Text(44); }
    int BaseAttack() const { return I32(48); }
    const char* AttackCurveId() const { return Text(52); }
    const char* BulletId() const { return Text(56); }
    const char* Bullet2Id() const { return Text(60); }
    const char* SkillName() const { return Text(64); }
    const char* SkillCaption() const { return Text(68); }
    const char* SkillLabel() const { return Text(72); }
    int BaseSkillTurn() const { return I32(76); }
    unsigned SkillTurnCut() const { return U32(80); }
    int SkillPower() const { return I32(84); }
    const char* SkillBulletId() const { return Text(88); }
    const char* PassiveId() const { return Text(92); }
    const char* ExpCurveId() const { return Text(96); }
    const char* FoodCurveId() const { return Text(100); }
    const char* SellCurveId() const { return Text(104); }
    bool IsEvolutionItem() const { return I32(108) == 1; }
    // Any item card (material only or evolution item): never a plain card on the card screens.
    bool IsItemCard() const { return I32(108) != 0; }
    int OffsetX() const { return I32(112); }
    int OffsetY() const { return I32(116); }
    const char* EvolutionId() const { return Text(120); }
    const char* MaterialId(int i) const { return i >= 0 && i < kNumMaterials ? Text(124 + 4 * i) : nullptr; }
    int BookNo() const { return I32(144); }

    // The bullet of a kind; kinds other than normal and second mean the skill bullet.
    const tBulletParam* pBullet(int kind) const;
    const tPassiveParam* pPassive() const;
    unsigned Attack(unsigned level) const;
    int Passive(unsigned passiveLevel) const;
    int SkillTurn(unsigned skillLevel) const;
    unsigned NeedExp(unsigned level) const;
    // Level after a power-up that adds `gained` to `experience`; leftover experience is dropped.
    unsigned CompositeLevel(unsigned level, unsigned experience, unsigned gained) const;
    // Experience as power-up food, x 1.5 when fed to a card of the same element.
    unsigned FoodExp(unsigned level, nElement element) const;
    static unsigned CompositePrice(unsigned level, unsigned foodCount);
    unsigned SellGainMoney(unsigned level) const;
    unsigned SellGainDiamond() const;
    bool IsEvolution() const { return EvolutionId() != nullptr; }
    int NumEvolutionCard() const;
    bool IsSkill() const { return SkillBulletId() != nullptr; }
    // The caption with its line-break marks converted; nothing for a null out.
    void ConvCaption(std::string* out) const;
    void ConvSkillCaption(std::string* out) const;
    int TreasureBox() const;
    // Aiming-line icon 1 to 5.
    int LineIcon() const;
};

// A card as placed in a deck or a battle: a plain value its users make and own.
struct tCardParamEx {
    const tCardParam* mParam = nullptr;
    unsigned mLevel = 0;
    uint16_t mSkillLevel = 0;
    uint8_t mPassiveLevel = 0;
    uint8_t mBattleA = 0;
    uint8_t mBattleB = 0;
    int8_t mElement = -1;  // -1: the card's own element
    uint8_t mBulletFlag = 0;

    bool IsExistBullet(int kind) const;
    unsigned Attack() const;
    int Passive() const;
    unsigned TotalAttack() const;
    int SkillTurn() const;
    nElement Element() const;
    tBulletParamEx BulletEx(int kind) const;
    // Raises the level by `levels`, capped at `cap`, or at the rarity's maximum when cap is 0.
    void AddLevelEx(unsigned levels, unsigned cap);
};
