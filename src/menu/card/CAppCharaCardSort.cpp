/*
 * Orders cards by several keys in turn. SetPriorityList copies the key row of a list type into the
 * static list shared by the nodes, and Compare walks that list, asking GetSortValue for one
 * unsigned number per key, the smaller one first. The list must therefore be set before nodes are
 * compared, which Sort does itself. Until then it is empty and two nodes always compare equal.
 */
#include "menu/card/CAppCharaCardSort.h"

#include <algorithm>

#include "data/tCardParam.h"
#include "data/tUserCard.h"

std::vector<int> CAppCharaCardSort::tSortNode::gPriorityList;

// Indexed by list type like kPriorityLists below, so a new type needs an entry at the same place
// in both tables and a larger kTypeNum.
const char* const gCharaMenu_SortButton_Text[CAppCharaCardSort::tSortListType::kTypeNum] = {
    "表示:属性",   "表示:ＡＴＫ", "表示:レベル", "表示:レア度", "表示:ID",     "表示:入手",   "表示:お気に",
    "表示:弾種類", "表示:弾道",   "表示:性格",   "表示:属性",   "表示:ＡＴＫ", "表示:レア度", "表示:ID",
};

namespace {

using V = CAppCharaCardSort::tSortValueType;

// Keys of each list type in priority order; the last entry also serves every unknown type.
const std::vector<int> kPriorityLists[CAppCharaCardSort::tSortListType::kTypeNum] = {
    {V::kElement, V::kRare, V::kLevel, V::kLibraryNo, V::kGetTime},
    {V::kAttack, V::kLibraryNo, V::kGetTime},
    {V::kLevel, V::kLibraryNo, V::kGetTime},
    {V::kRare, V::kLibraryNo, V::kGetTime},
    {V::kLibraryNo, V::kGetTime},
    {V::kGetTime},
    {V::kLock, V::kElement, V::kRare, V::kLevel, V::kLibraryNo, V::kGetTime},
    {V::kBulletKind, V::kLibraryNo, V::kGetTime},
    {V::kLineIcon, V::kLibraryNo, V::kGetTime},
    {V::kPassiveKind, V::kLibraryNo, V::kPassiveLevel, V::kGetTime},
    {V::kElement, V::kRare, V::kLibraryNo},
    {V::kAttack, V::kLibraryNo},
    {V::kRare, V::kLibraryNo},
    {V::kLibraryNo},
};

}  // namespace

unsigned int CAppCharaCardSort::tSortNode::GetSortValue(tSortValueType::nValue key) const {
    // 0 is the smallest unsigned value, so an incomplete node never sorts behind a complete one.
    if (!mCard || !mParam) return 0;
    switch (key) {
        case V::kElement:
            return static_cast<unsigned int>(mParam->Element());
        case V::kAttack:
            // The complement turns the order round: attack 300 gives 4294966995 and attack 200
            // gives 4294967095, so 300 comes first.
            return ~mParam->Attack(static_cast<unsigned>(mCard->mLevel));
        case V::kLevel:
            return ~static_cast<unsigned int>(mCard->mLevel);
        case V::kRare:
            return ~static_cast<unsigned int>(mParam->Rare());
        case V::kLibraryNo:
            return static_cast<unsigned int>(mParam->BookNo());
        case V::kGetTime:
            return ~mCard->mGetTime;
        case V::kLock:
            // A locked card gives 0 and an unlocked one 1, which puts the locked cards in front.
            return (mCard->mIsLock ? 1u : 0u) ^ 1u;
        case V::kBulletKind:
            return tCardParam::BulletIdToInt(mParam->BulletId());
        case V::kLineIcon:
            return static_cast<unsigned int>(mParam->LineIcon());
        case V::kPassiveKind:
            return tPassiveParam::IdToInt(mParam->PassiveId());
        case V::kPassiveLevel:
            return ~static_cast<unsigned int>(mCard->mPassiveLevel);
    }
    return 0;
}

int CAppCharaCardSort::tSortNode::Compare(const tSortNode& other) const {
    for (int key : gPriorityList) {
        const unsigned int mine = GetSortValue(static_cast<V::nValue>(key));
        const unsigned int theirs = other.GetSortValue(static_cast<V::nValue>(key));
        // The values are compared, not subtracted: complements lie near the top of the unsigned
        // range, and a difference could not be read as a signed result.
        if (mine != theirs) return mine < theirs ? -1 : 1;
    }
    return 0;
}

void CAppCharaCardSort::SetPriorityList(unsigned int type) {
    const unsigned int last = tSortListType::kTypeNum - 1;
    // Type 20 is cut to 13, the last row. A negative number converted to unsigned is very large
    // and ends there too.
    tSortNode::gPriorityList = kPriorityLists[std::min(type, last)];
}

void CAppCharaCardSort::Sort(std::deque<tSortNode>* list, unsigned int type) {
    // The keys must be in place first, because operator< reads them during the sort. They are
    // replaced even when the list is null.
    SetPriorityList(type);
    if (list) std::stable_sort(list->begin(), list->end());
}
