// Other players as the player meets them: friends, friend requests, quest helpers, newcomers, search
// results, and a ring of three versus-rival lists kept per quest. Reply blocks replace whole lists;
// the friend, quest-confirm, versus and battle screens look players up by user id.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct tFriendListOne {
    std::string mUserId;
    std::string mName;
    int32_t mLevel = 1;
    std::string mLeaderCardId;
    int32_t mLeaderCardLevel = 1;
    int32_t mLeaderSkillLevel = 1;
    int32_t mLeaderPassiveLevel = 1;
    uint32_t mHelpValue = 0;
    uint32_t mLoginElapsed = 0;
    uint32_t mVsBattleNum = 0;
    uint32_t mVsWinNum = 0;
};

// One cached rival list and the quest it was fetched for (empty key: an empty slot).
struct tRivalListData {
    std::vector<tFriendListOne> mRivalList;
    std::string mQuestId;
};

class tFriendListData {
public:
    static constexpr int32_t kRivalSlotNum = 3;

    static tFriendListData* Instance();

    // The first entry with that id among friends, then helpers, then newcomers; null when absent.
    const tFriendListOne* Find(const std::string& userId) const;
    // The first friend with that id; null when absent.
    const tFriendListOne* Friend(const std::string& userId) const;
    // The first slot (0, 1, 2) whose key equals the text, an empty key included; null for null.
    tRivalListData* GetRivalList(const char* questId);
    // Advances the ring's index (2 wraps to 0).
    void RaivalListIndexRotate();
    // The slot with that non-empty key, trying the current slot, then the one before, then the one
    // before that; null when none matches.
    tRivalListData* RaivalList(const char* questId);
    // Index 0 and three empty slots.
    void ClearRaivalData();

    std::vector<tFriendListOne> mFriendList;
    std::vector<tFriendListOne> mRequestList;
    std::vector<tFriendListOne> mHelperList;
    std::vector<tFriendListOne> mRookieList;
    std::vector<tFriendListOne> mSearchList;
    int32_t mResponseStatus = 0;
    // Request values the friend screens set before they enter a request scene: the player a friend
    // request, approval, deletion or refusal is about, and the id typed into the search (both sent as
    // "tid").
    std::string mTargetUserId;
    std::string mSearchUserId;
    // Kept within 0..2 by every writer; a stray value is read modulo 3.
    int32_t mRivalIndex = 0;
    std::array<tRivalListData, kRivalSlotNum> mRival;
};
