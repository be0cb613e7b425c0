/*
 * Keeps the player's duel rivals inside CUserData and finds or marks the chosen one. mTargetId and
 * mTargetTime together name the target, and the time also decides which list is searched. The
 * lookups return pointers into the vectors, so these must not be kept across ClearList or a
 * refill.
 */
#include "data/tDuelRivalListData.h"

#include <algorithm>

#include "data/CUserData.h"

tDuelRivalListData* tDuelRivalListData::Instance() {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    return data ? &data->mDuelRival : nullptr;
}

tDuelRivalListOne* tDuelRivalListData::DuelRivalFind(std::vector<tDuelRivalListOne>& list,
                                                     const std::string& userId) {
    for (tDuelRivalListOne& one : list) {
        if (one.mFriend.mUserId == userId) return &one;
    }
    return nullptr;
}

// One attacker can appear in the log several times, so the id alone would not single out an entry.
tDuelRivalListOne* tDuelRivalListData::DefenceRivalFind(std::vector<tDuelRivalListOne>& list,
                                                        const std::string& userId, int32_t time) {
    for (tDuelRivalListOne& one : list) {
        if (one.mTime == time && one.mFriend.mUserId == userId) return &one;
    }
    return nullptr;
}

tDuelRivalListOne* tDuelRivalListData::Find(const std::string& userId) {
    return DuelRivalFind(mAttackList, userId);
}

tDuelRivalListOne* tDuelRivalListData::FindTarget() {
    if (mTargetTime >= 1) return DefenceRivalFind(mDefenceList, mTargetId, mTargetTime);
    return DuelRivalFind(mAttackList, mTargetId);
}

// Selects the list by the same rule as FindTarget but visits each match, so duplicate entries are
// all marked rather than just the first.
template <class Fn>
void tDuelRivalListData::ForEachTarget(Fn fn) {
    const bool defence = mTargetTime >= 1;
    for (tDuelRivalListOne& one : defence ? mDefenceList : mAttackList) {
        if (one.mFriend.mUserId == mTargetId && (!defence || one.mTime == mTargetTime)) fn(one);
    }
}

void tDuelRivalListData::ScoutSuccess() {
    ForEachTarget([](tDuelRivalListOne& one) { one.mIsScouted = true; });
}

void tDuelRivalListData::AttackSuccess() {
    ForEachTarget([](tDuelRivalListOne& one) { one.mIsAttacked = true; });
}

// A missing user status counts as no new data; the loaded flag then decides alone.
bool tDuelRivalListData::IsNeedNewDefList() const {
    const tUserStatus* status = tUserStatus::Instance();
    return (status && status->IsNewDefenseData()) || !mIsDefListLoaded;
}

bool tDuelRivalListData::IsAllAttacked() const {
    return std::all_of(mAttackList.begin(), mAttackList.end(),
                       [](const tDuelRivalListOne& one) { return one.mIsAttacked; });
}

void tDuelRivalListData::ClearList() {
    mAttackList.clear();
    mDefenceList.clear();
    mResultList.clear();
    // Makes IsNeedNewDefList answer true until the log is marked as loaded again.
    mIsDefListLoaded = false;
}
