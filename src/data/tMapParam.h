// Map master records: term and weekday windows, the key item a map needs, and its quests with their
// maximum ranks.
#pragma once

#include <ctime>
#include <vector>

#include "data/tMasterRow.h"

class tMapParam : public tMasterRow<164> {
public:
    static constexpr int kNumQuests = 5;
    static constexpr int kNumPrices = 3;
    enum nWeekKind : int {
        kWeekNone = 0,
        kWeekMonday = 1,
        kWeekFriday = 5,
        kWeekSaturday = 6,
        kWeekSunday = 7,
        kWeekWeekend = 8,
        kWeekEveryDay = 9,
    };

    static const tMapParam* Find(const char* id);
    // Appends every map without a term or with a term covering now.
    static void Find(time_t now, std::vector<const tMapParam*>& list);
    static unsigned IdToInt(const char* id) { return MasterIdToInt(id, "mp"); }

    const char* Id() const { return Text(0); }
    const char* Name() const { return Text(4); }
    int AttributeKind() const { return I32(12); }
    int SalesKind() const { return I32(16); }
    int OpenKind() const { return I32(20); }
    int MapType() const { return I32(24); }
    int WeekKind() const { return I32(28); }
    const char* TermStart() const { return Text(32); }
    const char* TermEnd() const { return Text(36); }
    bool IsRanked() const { return I32(40) != 0; }
    int KeyKind() const { return I32(44); }
    const char* SixthQuestId() const { return Text(92); }
    const char* TreasureItemId() const { return Text(96); }
    unsigned TreasureItemCount() const { return U32(100); }
    unsigned MoneyRate() const { return U32(120); }
    const char* PriceItemId(int i) const { return i >= 0 && i < kNumPrices ? Text(124 + 8 * i) : nullptr; }
    unsigned PriceItemCount(int i) const { return i >= 0 && i < kNumPrices ? U32(128 + 8 * i) : 0; }
    unsigned PriceMoney() const { return U32(148); }
    // The shop's attention text.
    const char* Caption() const { return Text(152); }
    const char* NeedClearQuestId() const { return Text(156); }
    const char* ButtonText() const { return Text(160); }

    bool IsTermEnable() const { return TermEnable(32, 36); }
    bool IsTermTime(time_t now) const { return TermTime(32, 36, now); }
    bool IsTermOpen(time_t now) const { return TermOpen(32, 36, now); }
    // Open on the local weekday of now by the weekday kind.
    bool IsWeekTime(time_t now) const;
    // When the map closes: the end of its weekday (which wins), else of its term; 0 without either.
    time_t GetTermTime(time_t now) const;
    // Key item id of the key kind; null without a key.
    const char* NeedKeyId() const;
    // Quest id and maximum rank of slot 0..4; null / 0 for any other slot.
    const char* QuestId(int slot) const { return IsSlot(slot) ? Text(52 + 8 * slot) : nullptr; }
    unsigned MaxRank(int slot) const { return IsSlot(slot) ? U32(56 + 8 * slot) : 0; }
    // Maximum rank of a quest of the map: its first slot's, 1 for the sixth quest, 0 otherwise.
    unsigned MaxRank(const char* questId) const;

private:
    static bool IsSlot(int slot) { return slot >= 0 && slot < kNumQuests; }
};
