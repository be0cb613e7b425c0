// Quest blocks of a reply: the map progress ("quest"), the start, end and rewards of a quest session,
// the helper and newcomer candidates, and what helping other players earned.
#include <string>

#include "data/CResourceData.h"
#include "data/CUserData.h"
#include "data/tMapParam.h"
#include "network/CNetworkAnalyzer.h"

namespace {

using A = CNetworkAnalyzer;
constexpr int kMaskBits = 32;
constexpr int32_t kSlotClosed = -1;

CNetworkAnalyzer::NumberedKey Key(const char* prefix, int i) {
    return CNetworkAnalyzer::NumberedKey(prefix, i);
}

// Tells whether bit j of the mask is set: for mask 5, ranks 0 and 2 give true and rank 1 gives
// false. Shifting a 32-bit value by 32 or more is undefined, so higher ranks read as false.
// Callers pass j from 0 up.
bool Bit(int32_t mask, int32_t j) {
    return j < kMaskBits && ((static_cast<uint32_t>(mask) >> j) & 1u) != 0;
}

// Gives null both when the member is absent and when it is not an object, so callers need a single
// check.
const eng::Dictionary* Object(const eng::Dictionary* dict, const char* key) {
    return dynamic_cast<const eng::Dictionary*>(A::getDictionary(dict, key));
}

}  // namespace

// Joins two sources: the reply gives the progress of each slot, while the master row gives its
// quest id, highest rank and map type.
void CNetworkAnalyzer::AnalyzeQuest(const eng::Dictionary* block) {
    tMapListData* list = tMapListData::Instance();
    if (!list) return;
    list->Reset();
    const CResourceData* master = CResourceData::Instance();
    ForEachObject(block, "quest", [&](const eng::Dictionary* entry) {
        tMapListOne map;
        // Starts true and is withdrawn by the first open rank that is not cleared, so a map with
        // no open slots stays complete.
        map.mIsComplete = true;
        map.mMapId = getString(entry, "mp");
        map.mBossHaveNum = getInt(entry, "bm");
        map.mBossClear = getInt(entry, "bc");
        map.mKeyUseTime = getU32(entry, "ut");
        // Without master data no row can be found, so every map in the block is dropped with a
        // warning.
        const tMapParam* row = master ? master->pMap(map.mMapId.c_str()) : nullptr;
        if (!row) {
            Warn("map \"%s\" is not in the master data, dropped", map.mMapId.c_str());
            return;
        }
        for (int slot = 0; slot < tMapListData::kQuestSlotNum; ++slot) {
            const int32_t open = getInt(entry, Key("o", slot));
            const char* questId = row->QuestId(slot);
            // Skipped slots add no quest and do not count against the map's completion.
            if (open == kSlotClosed || !questId || !*questId) continue;
            tQuestOne quest;
            quest.mQuestId = questId;
            const int32_t cleared = getInt(entry, Key("c", slot));
            const int32_t star = getInt(entry, Key("l", slot));
            const int32_t fresh = getInt(entry, Key("n", slot));
            const int32_t top = tMapListData::TopRank(open, row->MaxRank(slot));
            quest.mIsAllClear = true;
            // "cleared" is the highest cleared rank, not a number of ranks. With top = 2, cleared
            // = 1, star = 1 and fresh = 4, ranks 0 and 1 are cleared, rank 0 has its star, and
            // rank 2 is new and open. The quest is then not all clear, and the map is new and
            // incomplete.
            for (int32_t j = 0; j <= top; ++j) {
                if (j > cleared) {
                    quest.mIsAllClear = false;
                    map.mIsComplete = false;
                }
                if (Bit(fresh, j)) {
                    quest.mIsNew = true;
                    map.mIsNew = true;
                }
                quest.mRankList.push_back(
                    {static_cast<uint32_t>(j), Bit(fresh, j), j <= cleared, Bit(star, j)});
            }
            // Rank 0 is the lowest, so any value from 0 up means the quest was cleared at least
            // once. The id is copied here because the next line moves the quest away.
            if (cleared >= 0) list->mQuestClearList.push_back(quest.mQuestId);
            map.mQuestList.push_back(std::move(quest));
        }
        (row->MapType() != 0 ? list->mEventMapList : list->mStoryMapList).push_back(std::move(map));
    });
    // Runs once, after the walk, when both map lists and the clear list are complete.
    list->SetupPlayableQuest();
}

void CNetworkAnalyzer::AnalyzeQuestStart(const eng::Dictionary* block) {
    tQuestGameData* session = tQuestGameData::Instance();
    if (!session) return;
    // Boxes and rows the block does not send are skipped below and keep the values this reset
    // leaves.
    session->Reset();
    session->mIslandNum = getInt(block, "tc");
    if (const eng::Dictionary* boxes = Object(block, "dr")) {
        for (int i = 0; i < tQuestGameData::kEnemySlotNum; ++i) {
            session->mEnemyBoxNum[i] = getInt(boxes, Key("d", i));
        }
    }
    if (session->mIslandNum <= 0) return;
    // Only this local number is cut down to the size of the table; mIslandNum keeps the number as
    // sent.
    int32_t rows = session->mIslandNum;
    if (rows > tQuestGameData::kIslandRowNum) {
        Warn("a quest start names %d islands; only %d are read", rows, tQuestGameData::kIslandRowNum);
        rows = tQuestGameData::kIslandRowNum;
    }
    const eng::Dictionary* islands = Object(block, "tl");
    for (int32_t r = 0; r < rows; ++r) {
        // The boxes lie two levels down: "ic0" inside "tl" is row 0, and its "p0" is the first
        // box. The temporary key lives until the call ends, so its c_str() is valid throughout.
        const eng::Dictionary* row = Object(islands, Key("ic", r).c_str());
        if (!row) continue;
        for (int i = 0; i < tQuestGameData::kIslandBoxNum; ++i) {
            session->mIslandBox[r][i] = getInt(row, Key("p", i));
        }
    }
}

void CNetworkAnalyzer::AnalyzeQuestEnd(const eng::Dictionary* block) {
    tQuestGameData* session = tQuestGameData::Instance();
    if (!session) return;
    session->mGainMoney = getInt(block, "mo");
    session->mGainExp = getInt(block, "ex");
    std::string starId = getString(block, "lid");
    // The star reward is replaced only when an id was sent; otherwise the session keeps its
    // earlier one. The HP reward below is overwritten in every case.
    if (!starId.empty()) {
        session->mStarReward.mRewardId = std::move(starId);
        session->mStarReward.mKind = getInt(block, "lii");
        session->mStarReward.mNum = getInt(block, "lnu");
    }
    session->mHpReward.mRewardId = getString(block, "rid");
    session->mHpReward.mKind = getInt(block, "ric");
    session->mHpReward.mNum = getInt(block, "rnu");
    session->mNewMapId = getString(block, "nm");
    if (tUserShip* ship = tUserShip::Instance()) ship->mNewShipOpenId = getString(block, "ns");
    if (tMapListData* list = tMapListData::Instance()) {
        list->mFirstClearQuestId = getString(block, "fq");
        list->mFirstClearNum = getInt(block, "fr");
    }
}

void CNetworkAnalyzer::AnalyzeReward(const eng::Dictionary* block) {
    tQuestGameData* session = tQuestGameData::Instance();
    if (!session) return;
    // Appends without clearing, so rewards from several blocks of a session gather in one list.
    ForEachObject(block, "reward", [&](const eng::Dictionary* entry) {
        session->mRewardList.push_back(
            {getInt(entry, "ic"), getString(entry, "id"), getInt(entry, "nu"), getBool(entry, "ne"), 0});
    });
}

void CNetworkAnalyzer::AnalyzeQuestHelper(const eng::Dictionary* block) {
    if (tFriendListData* friends = tFriendListData::Instance())
        AnalyzeData_Friend(block, friends->mHelperList);
}

void CNetworkAnalyzer::AnalyzeQuestRookie(const eng::Dictionary* block) {
    if (tFriendListData* friends = tFriendListData::Instance())
        AnalyzeData_Friend(block, friends->mRookieList);
}

void CNetworkAnalyzer::AnalyzeHelperReward(const eng::Dictionary* block) {
    tUserStatus* status = tUserStatus::Instance();
    if (!status) return;
    status->mHelperCount = getInt(block, "ct");
    status->mHelperCoin = getInt(block, "sc");
    status->mCounterCount = getInt(block, "cc");
    status->mCounterItemId = getString(block, "ci");
    status->mCounterItemNum = getInt(block, "cn");
}
