// Duel rivals: those offered for attack, the log of attacks on the player's own ship, the rival chosen
// on the duel screens with the values the duel requests send, and the rewards of the last duel.
// Filled by the "pvl", "pvh" and "pvr" blocks; "pve" completes one rival's ship in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/tFriendListData.h"
#include "data/tQuestPCEnemy.h"
#include "data/tUserCard.h"

struct tDuelRivalListOne {
    // Time of the attack on the player (defence entries); with the user id it names the entry.
    int32_t mTime = 0;
    tFriendListOne mFriend;
    int32_t mKp = 0;
    int32_t mWinNum = 0;
    int32_t mLoseNum = 0;
    bool mIsScouted = false;
    bool mIsAttacked = false;
    bool mIsDefenceSuccess = false;
    int32_t mLostKp = 0;
    tQuestPCEnemy mEnemy;
};

class tDuelRivalListData {
public:
    static constexpr int32_t kDefaultStealKp = 20;

    static tDuelRivalListData* Instance();

    // The first attack entry with that user id, or null.
    tDuelRivalListOne* Find(const std::string& userId);
    // The chosen target: with mTargetTime >= 1 the defence entry of that time and id, else the
    // attack entry of that id; null when none.
    tDuelRivalListOne* FindTarget();
    // Mark every entry that matches the target (in the list mTargetTime selects).
    void ScoutSuccess();
    void AttackSuccess();
    // The status reports new defence data, or no defence log was read since ClearList.
    bool IsNeedNewDefList() const;
    // Every attack entry was attacked; true for an empty list.
    bool IsAllAttacked() const;
    // Empties the three lists and forgets the defence log; target and request fields stay.
    void ClearList();

    static tDuelRivalListOne* DuelRivalFind(std::vector<tDuelRivalListOne>& list, const std::string& userId);
    static tDuelRivalListOne* DefenceRivalFind(std::vector<tDuelRivalListOne>& list,
                                               const std::string& userId, int32_t time);

    std::vector<tDuelRivalListOne> mAttackList;
    std::vector<tDuelRivalListOne> mDefenceList;
    std::string mTargetId;
    int32_t mTargetTime = 0;
    int32_t mStealKp = kDefaultStealKp;
    std::string mUseItemId;
    uint32_t mUseItemNum = 0;
    bool mRefreshFlag = false;
    bool mRefreshOtherFlag = false;
    bool mIsDefListLoaded = false;
    int32_t mTargetElement = 0;
    std::vector<tRewardData> mResultList;

private:
    template <class Fn>
    void ForEachTarget(Fn fn);
};
