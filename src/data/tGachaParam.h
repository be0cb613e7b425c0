// Gacha master records: the offer of a kind open now, once-only draws and how long an offer stays open.
#pragma once

#include <ctime>

#include "data/tMasterRow.h"

class tGachaParam : public tMasterRow<56> {
public:
    static constexpr int kNumCosts = 3;
    enum nKind : unsigned {
        kKindFree = 0,
        kKindOnce = 1,
        kKindMonday = 2,
        kKindFriday = 6,
        kKindWeekend = 7,
        kKindJewel = 8,
    };

    static const tGachaParam* Find(const char* id);
    // Among the enabled rows of a kind: the first whose term covers now, else the last without a term.
    static const tGachaParam* Find(unsigned kind, time_t now);
    // Today's weekday draw (Saturday and Sunday share one kind).
    static const tGachaParam* FindToJewel(time_t now);
    static unsigned IdToInt(const char* id) { return MasterIdToInt(id, "s"); }

    const char* Id() const { return Text(0); }
    bool IsEnabled() const { return I32(4) != 0; }
    unsigned Kind() const { return U32(16); }
    const char* TermStart() const { return Text(20); }
    const char* TermEnd() const { return Text(24); }
    const char* CostItemId(int i) const { return i >= 0 && i < kNumCosts ? Text(28 + 8 * i) : nullptr; }
    unsigned CostCount(int i) const { return i >= 0 && i < kNumCosts ? U32(32 + 8 * i) : 0; }
    const char* Banner() const { return Text(52); }

    bool IsOnceGacha() const;
    bool IsTermEnable() const { return TermEnable(20, 24); }
    bool IsTermTime(time_t now) const { return TermTime(20, 24, now); }
    bool IsWeekTime(time_t now) const;
    // Seconds until the draw closes: its weekday's end (which wins), else its term's; 0 without either.
    time_t GetLimitSec(time_t now) const;
};
