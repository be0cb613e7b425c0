// Shop and goods master records: shop entries offered within a term, and goods grouped by kind with
// their prices, what they give and their store product ids.
#pragma once

#include <ctime>
#include <vector>

#include "data/tMasterRow.h"

class tShopParam : public tMasterRow<28> {
public:
    static const tShopParam* Find(const char* id);
    // Appends every enabled entry without a term or with one covering now.
    static void Find(time_t now, std::vector<const tShopParam*>& list);
    static unsigned IdToInt(const char* id) { return MasterIdToInt(id, "sh"); }

    const char* Id() const { return Text(0); }
    bool IsEnabled() const { return I32(4) != 0; }
    int Type() const { return I32(8); }
    const char* Title() const { return Text(12); }
    const char* Description() const { return Text(16); }
    const char* TermStart() const { return Text(20); }
    const char* TermEnd() const { return Text(24); }
    bool IsTermEnable() const { return TermEnable(20, 24); }
    bool IsTermTime(time_t now) const { return TermTime(20, 24, now); }
    bool IsOpen(time_t now) const { return IsEnabled() && TermOpen(20, 24, now); }
    time_t GetRemainingTime(time_t now) const { return TermRemaining(20, 24, now); }
};

class tGoodsParam : public tMasterRow<72> {
public:
    enum nKind : unsigned { kKindGem = 0, kKindCardSlot = 3 };

    static const tGoodsParam* Find(const char* id);
    // Appends the enabled goods of a kind without a term or with one covering now.
    static void Find(unsigned kind, time_t now, std::vector<const tGoodsParam*>& list);
    // Appends the enabled goods of a kind, terms ignored.
    static void Find(unsigned kind, std::vector<const tGoodsParam*>& list);

    const char* Id() const { return Text(0); }
    bool IsEnabled() const { return I32(4) != 0; }
    const char* Title() const { return Text(8); }
    const char* Description() const { return Text(12); }
    unsigned Kind() const { return U32(16); }
    unsigned Limit() const { return U32(20); }
    const char* TermStart() const { return Text(24); }
    const char* TermEnd() const { return Text(28); }
    const char* PayItemId() const { return Text(32); }
    unsigned Price() const { return U32(36); }
    const char* GiveItemId() const { return Text(40); }
    unsigned GiveCount() const { return U32(44); }
    const char* BonusId() const { return Text(48); }
    unsigned BonusCount() const { return U32(52); }
    const char* pProductId() const { return Text(68); }
    bool IsTermEnable() const { return TermEnable(24, 28); }
    bool IsTermTime(time_t now) const { return TermTime(24, 28, now); }
    bool IsOpen(time_t now) const { return IsEnabled() && TermOpen(24, 28, now); }
    time_t GetRemainingTime(time_t now) const { return TermRemaining(24, 28, now); }
};
