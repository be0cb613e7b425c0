// Friend blocks of a reply: the friend, request and search lists, the answer to a friend request, and
// the friend reward shares; also the common reader of the server's player lists.
#include "data/CUserData.h"
#include "network/CNetworkAnalyzer.h"

// Common reader for the friend, request, search, helper, rookie and rival lists. The caller
// chooses the destination, and whatever it held is replaced.
void CNetworkAnalyzer::AnalyzeData_Friend(const eng::Dictionary* block, std::vector<tFriendListOne>& list) {
    list.clear();
    // The list is already empty here, so a count of zero or less means "no players" rather than
    // "no change". A positive count only opens the way to the entries; it does not limit how many
    // are read.
    if (getInt(block, "ct") <= 0) return;
    // The name "li" is used twice: first to fetch the member from the block, then as the name
    // under which its entries are walked.
    ForEachObject(getDictionary(block, "li"), "li", [&](const eng::Dictionary* entry) {
        tFriendListOne one;
        one.mUserId = getString(entry, "id");
        one.mName = getString(entry, "na");
        one.mLeaderCardId = getString(entry, "le");
        one.mLevel = getInt(entry, "lv");
        one.mLeaderCardLevel = getInt(entry, "cl");
        one.mLeaderSkillLevel = getInt(entry, "sl");
        one.mLeaderPassiveLevel = getInt(entry, "pl");
        one.mLoginElapsed = getU32(entry, "ll");
        one.mHelpValue = getU32(entry, "lh");
        one.mVsBattleNum = getU32(entry, "bt");
        one.mVsWinNum = getU32(entry, "bw");
        list.push_back(std::move(one));
    });
}

void CNetworkAnalyzer::AnalyzeFriend(const eng::Dictionary* block) {
    if (tFriendListData* friends = tFriendListData::Instance())
        AnalyzeData_Friend(block, friends->mFriendList);
}

void CNetworkAnalyzer::AnalyzeFriendRequest(const eng::Dictionary* block) {
    if (tFriendListData* friends = tFriendListData::Instance())
        AnalyzeData_Friend(block, friends->mRequestList);
}

void CNetworkAnalyzer::AnalyzeFriendSearch(const eng::Dictionary* block) {
    if (tFriendListData* friends = tFriendListData::Instance())
        AnalyzeData_Friend(block, friends->mSearchList);
}

// Keeps only the status number; none of the player lists is touched, so they change only when
// their own blocks arrive.
void CNetworkAnalyzer::AnalyzeFriendResponce(const eng::Dictionary* block) {
    if (tFriendListData* friends = tFriendListData::Instance())
        friends->mResponseStatus = getInt(block, "st");
}

// The shares are stored with the login bonus data, not with the friend lists, in a list separate
// from mBonusList, so AnalyzeLoginBonus does not clear them.
void CNetworkAnalyzer::AnalyzeFriendReward(const eng::Dictionary* block) {
    tUserLoginBonus* bonus = tUserLoginBonus::Instance();
    if (!bonus) return;
    bonus->mFriendRewardList.clear();
    ForEachObject(block, "frwd", [&](const eng::Dictionary* entry) {
        bonus->mFriendRewardList.push_back(
            {getString(entry, "na"), getString(entry, "it"), getInt(entry, "nm")});
    });
}
