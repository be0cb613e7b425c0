/*
 * Sorts parts by several keys in turn: Sort loads the list type's keys into the shared
 * gPriorityList, and Compare, which the node operators call, reads that list on each comparison.
 * Comparing nodes outside a sort therefore follows the last list type set.
 */
#include "menu/ship/CAppShipPartsSort.h"

#include <algorithm>

#include "data/tPartsParam.h"

std::vector<int> CAppShipPartsSort::tSortNode::gPriorityList;

const char* const gEtcMenu_LibShipParts_SortButton_Text[6] = {
    "表示:属性", "表示:属性", "表示:HP", "表示:硬さ", "表示:カテゴリ", "表示:ID",
};

namespace {

using V = CAppShipPartsSort::tSortValueType;

// Keys of each list type in priority order.
const std::vector<int> kPriorityLists[CAppShipPartsSort::tSortListType::kTypeNum] = {
    {V::kCategory, V::kBookNo},
    {V::kElement, V::kBookNo},
    {V::kHp, V::kBookNo},
    {V::kHardness, V::kBookNo},
    {V::kCategory, V::kElement, V::kBookNo},
    {V::kBookNo},
    {V::kElement, V::kShopOrder, V::kBookNo},
};
// The list of every type outside the table.
constexpr unsigned int kFallbackType = 5;

}  // namespace

unsigned int CAppShipPartsSort::tSortNode::GetSortValue(tSortValueType::nValue key) const {
    if (!mParam) return 0;
    switch (key) {
        case V::kElement:
            return static_cast<unsigned int>(mParam->Element());
        case V::kHp:
            // The complement turns high-to-low into ascending order: HP 200 gives 4294967095 and
            // HP 100 gives 4294967195, so 200 sorts first.
            return ~mParam->Hp();
        case V::kHardness:
            return ~mParam->Hardness();
        case V::kCategory:
            return mParam->Category();
        case V::kBookNo:
            return static_cast<unsigned int>(mParam->BookNo());
        case V::kShopOrder:
            return ~static_cast<unsigned int>(mParam->ShopOrder());
    }
    return 0;
}

int CAppShipPartsSort::tSortNode::Compare(const tSortNode& other) const {
    for (int key : gPriorityList) {
        const unsigned int mine = GetSortValue(static_cast<V::nValue>(key));
        const unsigned int theirs = other.GetSortValue(static_cast<V::nValue>(key));
        // Compared, not subtracted: complements near the top of the unsigned range would make a
        // difference wrap.
        if (mine != theirs) return mine < theirs ? -1 : 1;
    }
    return 0;
}

void CAppShipPartsSort::SetPriorityList(unsigned int type) {
    // Type 1 gives kElement, then kBookNo; type 7 or above takes entry 5, kBookNo alone.
    tSortNode::gPriorityList = kPriorityLists[type < tSortListType::kTypeNum ? type : kFallbackType];
}

void CAppShipPartsSort::Sort(std::deque<tSortNode>* list, unsigned int type) {
    SetPriorityList(type);
    if (list) std::stable_sort(list->begin(), list->end());
}
