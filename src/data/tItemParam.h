// Item and item-use master records: names, pictures and limits of the game's currencies and
// consumables, and the price lists of actions that cost items.
#pragma once

#include <string>

#include "data/tMasterRow.h"

class tItemParam : public tMasterRow<28> {
public:
    static const tItemParam* Find(const char* id);

    const char* Id() const { return Text(0); }
    const char* Name() const { return Text(4); }
    const char* Picture() const { return Text(8); }
    // Place on the owned-items page, smaller first; -1 is never listed.
    int ListOrder() const { return I32(12); }
    unsigned Limit() const { return U32(16); }
    int TreasureBox() const { return I32(20); }
    bool IsGoldItem() const;
    bool IsSheetItem() const;
    // Picture and icon file names; gold always uses "it000.png". Nothing for a null out.
    void TexName(std::string* out) const;
    void IconTexName(std::string* out) const;
};

class tItemUseParam : public tMasterRow<20> {
public:
    static constexpr int kNumSlots = 2;
    static constexpr int kMaxDuelScoutLevel = 5;

    static const tItemUseParam* Find(const char* id);
    // The price of a duel scouting level (held within 0..5).
    static const tItemUseParam* FindByDuelScout(int level);

    const char* Id() const { return Text(0); }
    const char* ItemId(int slot) const {
        return slot >= 0 && slot < kNumSlots ? Text(4 + 8 * slot) : nullptr;
    }
    unsigned Count(int slot) const { return slot >= 0 && slot < kNumSlots ? U32(8 + 8 * slot) : 0; }
};
