// Ship-part master records: sale terms, the skill text, and the parts on sale now or in the library.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "data/tMasterRow.h"

class tPartsParam : public tMasterRow<108> {
public:
    static constexpr int kNumPrices = 2;

    static const tPartsParam* Find(const char* id);
    // Appends every part without a sale term or with one covering now.
    static void Find(time_t now, std::vector<const tPartsParam*>& list);
    // Appends every part with a part-library entry.
    static void FindByPic(std::vector<const tPartsParam*>& list);
    static unsigned IdToInt(const char* id) { return MasterIdToInt(id, "pt"); }
    // The id names a ship base, not a part.
    static bool IsBody(const char* id);

    const char* Id() const { return Text(0); }
    const char* Name() const { return Text(4); }
    const char* Picture() const { return Text(8); }
    unsigned Category() const { return U32(16); }
    nElement Element() const { return static_cast<nElement>(I32(28)); }
    unsigned Hp() const { return U32(32); }
    unsigned Hardness() const { return U32(36); }
    const char* SkillDescription() const { return Text(40); }
    const char* SkillKind() const { return Text(44); }
    int SkillValue() const { return I32(48); }
    const char* PriceItemId(int i) const { return i >= 0 && i < kNumPrices ? Text(52 + 8 * i) : nullptr; }
    unsigned PriceItemCount(int i) const { return i >= 0 && i < kNumPrices ? U32(56 + 8 * i) : 0; }
    unsigned PriceMoney() const { return U32(76); }
    // The shop's attention text.
    const char* Caption() const { return Text(80); }
    // The map that must be cleared before the shop offers the part; null when none.
    const char* UnlockMapId() const { return Text(88); }
    const char* TermStart() const { return Text(92); }
    const char* TermEnd() const { return Text(96); }
    int BookNo() const { return I32(100); }
    // The shop lists a higher value first within an element.
    int ShopOrder() const { return I32(104); }

    bool IsTermEnable() const { return TermEnable(92, 96); }
    bool IsTermTime(time_t now) const { return TermTime(92, 96, now); }
    bool IsTermOpen(time_t now) const { return TermOpen(92, 96, now); }
    time_t GetRemainingTime(time_t now) const { return TermRemaining(92, 96, now); }
    // The skill line shown with the part: the kind's caption, the value and the closing word.
    std::string SkillText() const;
};
