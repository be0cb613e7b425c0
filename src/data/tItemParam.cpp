/*
 * Finds item and item-use rows through CResourceData, null while it is absent, and derives picture
 * names and special item classes from an item's id.
 */
#include "data/tItemParam.h"

#include <algorithm>

#include "data/CResourceData.h"

namespace {

constexpr const char* kGoldId = "it0000";
constexpr const char* kGoldPicture = "it000.png";
constexpr const char* kSheetIds[] = {"it0010", "it0027"};
constexpr const char* kDuelScoutUses[] = {"iu0010", "iu0006", "iu0007", "iu0008", "iu0009", "iu0005"};

bool Equals(const char* a, const char* b) {
    // Two null ids do not count as equal, and strcmp never sees a null.
    return a && b && std::strcmp(a, b) == 0;
}

}  // namespace

const tItemParam* tItemParam::Find(const char* id) {
    const CResourceData* data = CResourceData::Instance();
    return data ? data->pItem(id) : nullptr;
}

bool tItemParam::IsGoldItem() const {
    return Equals(Id(), kGoldId);
}

bool tItemParam::IsSheetItem() const {
    return Equals(Id(), kSheetIds[0]) || Equals(Id(), kSheetIds[1]);
}

// A row without a picture yields just ".png"; a picture "it001" yields "it001.png" here and
// "it001_00.png" in IconTexName.
void tItemParam::TexName(std::string* out) const {
    if (!out) return;
    *out = IsGoldItem() ? kGoldPicture : std::string(Picture() ? Picture() : "") + ".png";
}

void tItemParam::IconTexName(std::string* out) const {
    if (!out) return;
    *out = IsGoldItem() ? kGoldPicture : std::string(Picture() ? Picture() : "") + "_00.png";
}

const tItemUseParam* tItemUseParam::Find(const char* id) {
    const CResourceData* data = CResourceData::Instance();
    return data ? data->pItemUse(id) : nullptr;
}

const tItemUseParam* tItemUseParam::FindByDuelScout(int level) {
    // The table needs one entry for each level 0..5, in level order. The clamp keeps the index
    // inside it: -1 uses "iu0010" and 9 uses "iu0005".
    return Find(kDuelScoutUses[std::clamp(level, 0, kMaxDuelScoutLevel)]);
}
