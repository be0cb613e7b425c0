/*
 * Answers how many of an item the player holds by searching the inventory list held in CUserData.
 * The count, possession and gem queries all end in Find, so an unknown or null id counts as 0
 * throughout.
 */
#include "data/tUserItem.h"

#include <algorithm>

#include "data/CUserData.h"

tUserItem* tUserItem::Instance() {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    return data ? &data->mItem : nullptr;
}

const tUserItemOne* tUserItem::Find(const char* itemId) const {
    if (!itemId) return nullptr;
    for (const tUserItemOne& item : mItemList) {
        if (item.mItemId == itemId) return &item;
    }
    return nullptr;
}

int32_t tUserItem::ItemNum(const char* itemId) const {
    const tUserItemOne* item = Find(itemId);
    return item ? item->mNum : 0;
}

// With n of 0 or less the answer is true even for an absent item.
bool tUserItem::IsHaveItem(const char* itemId, int32_t n) const {
    // Signed: a negative count must not pass as a huge unsigned one.
    return std::max<int32_t>(ItemNum(itemId), 0) >= n;
}

int32_t tUserItem::GetGemNum() const {
    // Added in 64 bits, then clamped: 2,000,000,000 and 500,000,000 give 2,147,483,647 instead of
    // overflowing.
    const int64_t sum = static_cast<int64_t>(ItemNum(kGemId)) + ItemNum(kBonusGemId);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

bool tUserItem::IsHaveGem(int32_t n) const {
    return std::max<int32_t>(GetGemNum(), 0) >= n;
}
