// The one quest or duel session the player is about to play, plays or has just finished: the ids the
// screens chose, what the server said the enemies and islands carry, the enemy players' ships, what
// the battle scratched and earned, and the rewards the result screen shows. Never saved.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/tQuestPCEnemy.h"
#include "data/tUserCard.h"
#include "data/tUserItem.h"

class tQuestGameData {
public:
    static constexpr int kEnemySlotNum = 8;
    static constexpr int kIslandRowNum = 2;
    static constexpr int kIslandBoxNum = 10;
    static constexpr const char* kTutorialMapId = "mp0000";
    static constexpr const char* kTutorialQuestId = "qu00000";
    static constexpr int32_t kTutorialIslandBox = 4;
    static constexpr const char* kDuelMapId = "mp8001";
    static constexpr const char* kDuelQuestId = "qu80009";
    // Reward kinds of the tutorial's local result.
    static constexpr int32_t kRewardKindTreasure = 4;
    static constexpr int32_t kRewardKindQuest = 5;

    // The member defaults are Reset's values; the container's members must not read the container
    // while it is being built, so the constructor does not call Reset.
    tQuestGameData() = default;
    static tQuestGameData* Instance();

    // Clears the values of one run; the map, quest, rank, helper and rival choices stay, and so does
    // the level-up reward list while the tutorial runs.
    void Reset();
    // Reset, then the first tutorial battle's map and island boxes; the caller sets the quest.
    void InitializeTutorial();
    // The tutorial quest's result, built locally from the master data at the end of its battle.
    void TutorialReword();
    // Sets the session up for a duel against the chosen duel target, without helper or versus rival.
    void SetPvPData();
    // Scratch phases the quest grants (mIslandNum).
    int32_t ScratchAllowance() const { return mIslandNum; }

    std::string mMapId;
    std::string mQuestId;
    int32_t mRank = 0;
    std::string mHelperId;
    std::string mRivalId;
    std::array<int32_t, kEnemySlotNum> mEnemyBoxNum{};
    // The island rows the quest start sent ("tc"), one per scratch phase the quest grants: the
    // battle's scratch allowance (1 in the tutorial).
    int32_t mIslandNum = 0;
    std::array<std::array<int32_t, kIslandBoxNum>, kIslandRowNum> mIslandBox{};
    std::vector<tQuestPCEnemy> mPCEnemyList;
    bool mIsAllStar = false;
    int32_t mMissingStar = -1;
    std::array<uint32_t, kEnemySlotNum> mScratchBoxNum{};
    std::array<uint32_t, kEnemySlotNum> mScratchMoneyNum{};
    std::array<uint32_t, kIslandRowNum> mIslandTreasureBit{};
    int32_t mIslandMoney = 0;
    uint32_t mTurnNum = 0;
    int32_t mBattleRank = 0;
    // 1 when the battle reached its end, 0 when it was lost or retired; written by the battle before
    // it changes scene and read by the duel-end request scene. Reset leaves it: the battle writes it
    // at every end.
    uint8_t mIsBattleEnd = 0;
    bool mPvpResult = true;
    int32_t mGainMoney = 0;
    int32_t mGainExp = 0;
    tRewardData mStarReward;
    tRewardData mHpReward;
    std::vector<tRewardData> mRewardList;
    std::string mNewMapId;
    std::vector<tLvUpReward> mLvUpRewardList;
    // The value the quest-end request sends as "qs", stored by whoever ends the quest; the client only
    // forwards it, so Reset leaves it as the screens' choices are left.
    uint32_t mQsValue = 0;
};
