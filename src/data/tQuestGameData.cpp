/*
 * Prepares the quest or duel session and works out the tutorial's result locally.
 * InitializeTutorial and SetPvPData both run Reset first and then fill in their own values, so
 * anything set before them is lost if Reset clears it. TutorialReword runs after the battle and
 * turns the scratch counters and island bits left in the session into rewards, money and
 * experience.
 */
#include "data/tQuestGameData.h"

#include <algorithm>

#include "data/CResourceData.h"
#include "data/CUserData.h"
#include "data/tDuelRivalListData.h"
#include "data/tEnemyParam.h"
#include "data/tFriendListData.h"
#include "data/tMapParam.h"
#include "data/tQuestParam.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kLogTag = "tQuestGameData";
constexpr int kMaskBits = 32;

const char* OrEmpty(const char* text) {
    return text ? text : "";
}

}  // namespace

tQuestGameData* tQuestGameData::Instance() {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    // The session is a member of the user-data container, so the pointer is valid only as long as
    // that container lives.
    return data ? &data->mQuestGame : nullptr;
}

void tQuestGameData::Reset() {
    mEnemyBoxNum.fill(0);
    mScratchBoxNum.fill(0);
    mScratchMoneyNum.fill(0);
    mIslandNum = 0;
    for (auto& row : mIslandBox) row.fill(0);
    mIsAllStar = false;
    mMissingStar = -1;
    mTurnNum = 0;
    mBattleRank = 0;
    mIslandTreasureBit.fill(0);
    mIslandMoney = 0;
    mPvpResult = true;
    mGainMoney = 0;
    mGainExp = 0;
    mStarReward = tRewardData{};
    mHpReward = tRewardData{};
    mRewardList.clear();
    mPCEnemyList.clear();
    mNewMapId.clear();
    // Without a player status the list is cleared as well; only a running tutorial keeps it.
    const tUserStatus* status = tUserStatus::Instance();
    if (!(status && status->mIsTutorial)) mLvUpRewardList.clear();
}

void tQuestGameData::InitializeTutorial() {
    Reset();
    mMapId = kTutorialMapId;
    mIslandNum = 1;
    // Only row 0 is filled, matching the single island; row 1 keeps the zeros from Reset.
    mIslandBox[0].fill(kTutorialIslandBox);
}

// Expects Reset to have run before the battle, because the money is added to mGainMoney while the
// experience is assigned. If the quest row is missing, the reward list stays empty and both gains
// keep their values.
void tQuestGameData::TutorialReword() {
    mRewardList.clear();
    const tMapParam* map = tMapParam::Find(kTutorialMapId);
    const tQuestParam* quest = tQuestParam::Find(kTutorialQuestId);
    if (!quest) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "tutorial quest %s missing from the master data",
                       kTutorialQuestId);
        return;
    }
    // A continued quest can count more enemies than the session has counter slots, so the loop
    // stops at 8.
    const unsigned enemies = std::min<unsigned>(quest->NumEnemy(), kEnemySlotNum);
    int64_t scratched = 0;
    for (unsigned i = 0; i < enemies; ++i) {
        const tEnemyParam* enemy = quest->pEnemy(static_cast<int>(i));
        if (!enemy) {
            eng::LogTagged(eng::LogLevel::Warning, kLogTag, "tutorial enemy %u has no master row, skipped",
                           i);
            continue;
        }
        // Multiplied and summed in 64 bits, and narrowed only when added to the gain. A count of 3
        // at 200 money adds 600.
        scratched += static_cast<int64_t>(mScratchMoneyNum[i]) * enemy->ScratchMoney();
        // A non-zero count yields one entry however large it is; the amount comes from the enemy's
        // row.
        if (mScratchBoxNum[i] != 0) {
            mRewardList.push_back({kRewardKindTreasure, OrEmpty(enemy->ScratchTreasureId()),
                                   static_cast<int32_t>(enemy->ScratchTreasureCount()), false, 0});
        }
    }
    mGainMoney += static_cast<int32_t>(scratched);
    // Each set bit of the first island's word adds one treasure entry, so a word of 5 (bits 0 and
    // 2) adds two.
    for (int bit = 0; bit < kMaskBits; ++bit) {
        if (!((mIslandTreasureBit[0] >> bit) & 1u)) continue;
        if (!map) {
            eng::LogTagged(eng::LogLevel::Warning, kLogTag,
                           "tutorial map %s missing: island treasure skipped", kTutorialMapId);
            break;
        }
        mRewardList.push_back({kRewardKindTreasure, OrEmpty(map->TreasureItemId()),
                               static_cast<int32_t>(map->TreasureItemCount()), false, 0});
    }
    mGainMoney += mIslandMoney;
    mRewardList.push_back(
        {kRewardKindQuest, OrEmpty(quest->RewardId()), static_cast<int32_t>(quest->RewardCount()), false, 0});
    // Rank 0 selects the low end of the quest's range, and the top rank of 1 just keeps the
    // divisor at 1.
    mGainMoney += static_cast<int32_t>(quest->GainMoney(0, 1));
    mGainExp = static_cast<int32_t>(quest->GainExp(0, 1));
}

void tQuestGameData::SetPvPData() {
    // Reset has to come before the push, since it empties the enemy list; the target is then its
    // only entry. With no target the list stays empty.
    Reset();
    mMapId = kDuelMapId;
    mQuestId = kDuelQuestId;
    mRank = 0;
    if (tDuelRivalListData* duel = tDuelRivalListData::Instance()) {
        if (const tDuelRivalListOne* target = duel->FindTarget()) mPCEnemyList.push_back(target->mEnemy);
    }
    if (tFriendListData* friends = tFriendListData::Instance()) friends->ClearRaivalData();
    mHelperId.clear();
    mRivalId.clear();
}
