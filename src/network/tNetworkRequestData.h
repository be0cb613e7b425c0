// The values that screens and the battle leave for the next server request where no player-data record
// holds them yet (quest session, battle result, friends, duel, power totals, chosen presents and cards).
// Filled before a request scene is entered; read by the server client's action writers. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class tNetworkRequestData {
public:
    static constexpr size_t kScratchKinds = 8;

    tNetworkRequestData() = default;
    // The record the server client reads.
    static tNetworkRequestData& Instance();
    // Everything back to empty texts, zeros and empty lists.
    void Clear();

    // Power block: summed attack of the deck in use and the two part totals of the ship in use.
    uint32_t mPowerAttack{};
    uint32_t mPowerShield{};
    uint32_t mPowerHp{};

    // Quest session and its battle result.
    std::string mMapId{};
    std::string mQuestId{};
    int32_t mQuestRank{};
    std::string mHelperId{};
    std::string mRivalPlayerId{};
    uint8_t mAllStars{};
    uint32_t mTreasureMask0{};
    uint32_t mTreasureMask1{};
    int32_t mIslandMoney{};
    int32_t mMissingStars{};  // -1 when the quest gives no stars
    int32_t mBattleRank{};
    std::array<uint32_t, kScratchKinds> mScratchBoxes{};
    std::array<uint32_t, kScratchKinds> mScratchMoney{};
    uint32_t mQuestSerial{};  // the session's "qs"

    // The item a duel list refresh or a scout spends, the target of an item use, the ship base to buy.
    std::string mItemId{};
    uint32_t mItemNum{};
    std::string mItemTarget{};
    std::string mShipBaseId{};

    // Sale.
    std::vector<int32_t> mChosenSerials{};  // the cards to sell, -1 entries are skipped

    // Friends and presents.
    std::string mTargetId{};
    std::vector<std::string> mPresentIds{};

    // Duel.
    std::string mDuelRivalId{};
    int64_t mDuelTarget{};
    int32_t mDuelEl{};
    uint32_t mDuelKp{};
    uint8_t mDuelResult{};
    uint8_t mDuelRefresh{};
    uint8_t mDuelOt{};
};
