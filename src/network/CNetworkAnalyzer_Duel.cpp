// Duel blocks of a reply: the rivals offered for attack ("pvl"), the defence log ("pvh"), the rewards
// of a duel ("pvr", appended), and the versus rivals of a quest ("qrv") in the friend record's ring.
#include "data/CUserData.h"
#include "network/CNetworkAnalyzer.h"

namespace {

using A = CNetworkAnalyzer;
constexpr int32_t kScouted = 1;

// Covers the members that the attack list and the defence log name alike. The points and marks go
// by different names in the two blocks, so the callers read those themselves.
void ReadRival(const eng::Dictionary* entry, tFriendListOne& who) {
    who.mUserId = A::getString(entry, "id");
    who.mName = A::getString(entry, "na");
    who.mLeaderCardId = A::getString(entry, "le");
    who.mLevel = A::getInt(entry, "lv");
    who.mLeaderCardLevel = A::getInt(entry, "cl");
    who.mLeaderSkillLevel = A::getInt(entry, "sl");
    who.mLeaderPassiveLevel = A::getInt(entry, "pl");
}

// 1: scouted; 2 or more: scouted and attacked; 0 or less: neither.
void ReadMarks(int32_t value, tDuelRivalListOne& rival) {
    rival.mIsScouted = value > 0;
    rival.mIsAttacked = value > kScouted;
}

}  // namespace

// Rebuilding the list also discards any ship and cards that AnalyzePvpEnemy had filled into the
// old entries.
void CNetworkAnalyzer::AnalyzePvpList(const eng::Dictionary* block) {
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    if (!duel) return;
    duel->mAttackList.clear();
    ForEachObject(block, "pvl", [&](const eng::Dictionary* entry) {
        tDuelRivalListOne rival;
        ReadRival(entry, rival.mFriend);
        rival.mKp = getInt(entry, "kp");
        rival.mWinNum = getInt(entry, "pw");
        rival.mLoseNum = getInt(entry, "vl");
        ReadMarks(getInt(entry, "ia"), rival);
        duel->mAttackList.push_back(std::move(rival));
    });
}

void CNetworkAnalyzer::AnalyzePvpHistory(const eng::Dictionary* block) {
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    if (!duel) return;
    duel->mDefenceList.clear();
    // Set before the count is checked, so an empty defence log still counts as loaded.
    duel->mIsDefListLoaded = true;
    if (getInt(block, "ct") <= 0) return;
    ForEachObject(getDictionary(block, "li"), "li", [&](const eng::Dictionary* entry) {
        tDuelRivalListOne rival;
        // AnalyzePvpEnemy applies the same cast to "lt" before searching this list by id and time.
        // Both sides must convert alike, or large values would no longer match.
        rival.mTime = static_cast<int32_t>(getU32(entry, "ti"));
        ReadRival(entry, rival.mFriend);
        rival.mKp = getInt(entry, "tk");
        rival.mWinNum = getInt(entry, "pw");
        rival.mLoseNum = getInt(entry, "vl");
        ReadMarks(getInt(entry, "rv"), rival);
        rival.mIsDefenceSuccess = getInt(entry, "re") != 0;
        rival.mLostKp = getInt(entry, "gk");
        duel->mDefenceList.push_back(std::move(rival));
    });
}

void CNetworkAnalyzer::AnalyzePvpResult(const eng::Dictionary* block) {
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    if (!duel) return;
    // Nothing is cleared first, so results from successive blocks add up. The braces fill the
    // fields by position and depend on their declaration order.
    ForEachObject(block, "pvr", [&](const eng::Dictionary* entry) {
        duel->mResultList.push_back(
            {0, getString(entry, "id"), getInt(entry, "nu"), false, getInt(entry, "bo")});
    });
}

void CNetworkAnalyzer::AnalyzeRivalList(const eng::Dictionary* block) {
    tFriendListData* friends = tFriendListData::Instance();
    if (!friends) return;
    // The rotation has to come before mRivalIndex is read, because the slot written below is the
    // one it leaves selected.
    friends->RaivalListIndexRotate();
    tRivalListData& slot = friends->mRival[friends->mRivalIndex];
    // This empties the slot's list before filling it, so rivals from the slot's previous use do
    // not remain beside the new quest id.
    AnalyzeData_Friend(block, slot.mRivalList);
    slot.mQuestId = getString(block, "que");
}
