/*
 * Searches lists that other code fills and hands out pointers into them, so a result goes stale
 * once its list is refilled. Nothing here owns data: Instance reaches the object inside the
 * CUserData singleton and is null before that exists. The rival slots form a ring in which
 * RaivalListIndexRotate steps forward and RaivalList searches backward.
 */
#include "data/tFriendListData.h"

#include "data/CUserData.h"

namespace {

const tFriendListOne* FindIn(const std::vector<tFriendListOne>& list, const std::string& userId) {
    for (const tFriendListOne& one : list) {
        if (one.mUserId == userId) return &one;
    }
    return nullptr;
}

int32_t RingSlot(int64_t index) {
    const int64_t n = tFriendListData::kRivalSlotNum;
    // The second modulo keeps the slot non-negative, since C++ gives -1 % 3 as -1: -1 becomes (-1
    // + 3) % 3 = 2.
    return static_cast<int32_t>(((index % n) + n) % n);
}

}  // namespace

tFriendListData* tFriendListData::Instance() {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    return data ? &data->mFriend : nullptr;
}

const tFriendListOne* tFriendListData::Find(const std::string& userId) const {
    if (const tFriendListOne* one = FindIn(mFriendList, userId)) return one;
    if (const tFriendListOne* one = FindIn(mHelperList, userId)) return one;
    return FindIn(mRookieList, userId);
}

const tFriendListOne* tFriendListData::Friend(const std::string& userId) const {
    return FindIn(mFriendList, userId);
}

tRivalListData* tFriendListData::GetRivalList(const char* questId) {
    if (!questId) return nullptr;
    for (tRivalListData& slot : mRival) {
        if (slot.mQuestId == questId) return &slot;
    }
    return nullptr;
}

void tFriendListData::RaivalListIndexRotate() {
    // Folding before adding repairs a stray index: 5 reads as 2, then advances to 0.
    mRivalIndex = RingSlot(static_cast<int64_t>(RingSlot(mRivalIndex)) + 1);
}

tRivalListData* tFriendListData::RaivalList(const char* questId) {
    if (!questId || !*questId) return nullptr;
    for (int32_t back = 0; back < kRivalSlotNum; ++back) {
        // With index 0 the slots are tried in the order 0, 2, 1.
        tRivalListData& slot = mRival[RingSlot(static_cast<int64_t>(mRivalIndex) - back)];
        if (!slot.mQuestId.empty() && slot.mQuestId == questId) return &slot;
    }
    return nullptr;
}

void tFriendListData::ClearRaivalData() {
    mRivalIndex = 0;
    for (tRivalListData& slot : mRival) slot = tRivalListData{};
}
