// Fuzzes the reply parser over any bytes: whatever the text, the walk must end with the player data
// well-formed (fixed-size decks, ship part lists, island rows, enemy cards and the rival ring within
// their bounds) and every object released. A few master maps let the quest blocks build map lists;
// the reply fixtures of tests/src/network/data and tests/src/data/replies make a seed corpus.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzQuiet.h"
#include "data/CResourceData.h"
#include "data/CUserData.h"
#include "engine/base/Ref.h"
#include "masterdata/MasterTableBuilder.h"
#include "network/CNetworkAnalyzer.h"

namespace {

// Maps of every opening kind, one with a hostile maximum rank.
constexpr const char* kMaps = R"({"sorted": true, "rows": [
    {"id":"mp0001","openKind":1,"ranked":1,"questId":["qu00001","qu00002"],"questMaxRank":[2,4000000000]},
    {"id":"mp0100","openKind":1,"mapType":1,"ranked":0,"questId":["qu00100"],"questMaxRank":[3]},
    {"id":"mp0101","openKind":1,"weekKind":1,"ranked":1,"questId":["qu00101"],"questMaxRank":[1]}]})";

CResourceData* MakeMaster() {
    auto* master = new CResourceData();
    std::string error;
    std::vector<uint8_t> image =
        masterdata::BuildTable(GetMasterTableLayout(eMasterTable::kMap), kMaps, &error);
    if (image.empty()) std::abort();
    eng::FileBytes bytes(new uint8_t[image.size()]);
    std::copy(image.begin(), image.end(), bytes.get());
    if (!master->LoadTable(eMasterTable::kMap, std::move(bytes), image.size())) std::abort();
    return master;
}

void CheckPlayerRecords(CUserData& user) {
    for (const tMapListOne* map : {user.mMapList.FindMap("mp0001"), user.mMapList.FindMap("mp0100")}) {
        if (!map) continue;
        for (const tQuestOne& quest : map->mQuestList) {
            if (quest.mRankList.size() > static_cast<size_t>(tMapListData::kTopRankLimit) + 1) std::abort();
        }
    }
    const tQuestGameData& session = user.mQuestGame;
    if (session.mIslandNum > 0) (void)session.mIslandBox[0][0];
    for (const tQuestPCEnemy& enemy : session.mPCEnemyList) {
        for (const tUserShipOne& deck : enemy.mShip.mShipList) {
            if (deck.mPartsList.size() > static_cast<size_t>(tUserShipOne::kPartsMax)) std::abort();
        }
    }
    tFriendListData& friends = user.mFriend;
    if (friends.mRivalIndex < 0 || friends.mRivalIndex >= tFriendListData::kRivalSlotNum) std::abort();
    (void)friends.RaivalList("qu00001");
    tDuelRivalListData& duel = user.mDuelRival;
    for (const tDuelRivalListOne& rival : duel.mAttackList) duel.mTargetId = rival.mFriend.mUserId;
    (void)duel.FindTarget();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    // One container for the whole run, as in the game; no save or system data, so nothing is written.
    static CUserData* user = new CUserData();
    static CResourceData* master = MakeMaster();
    (void)master;
    CNetworkAnalyzer::Analyze(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const tUserShipOne& deck : user->mShip.mShipList) {
        if (deck.mPartsList.size() > static_cast<size_t>(tUserShipOne::kPartsMax)) std::abort();
    }
    for (const tUserCardOne& card : user->mCard.mCardList) {
        for (int deck = -2; deck < tUserCardOne::kDeckNum + 2; ++deck) (void)card.GetDeckNo(deck);
    }
    (void)user->mLibrary.IsOn(static_cast<uint32_t>(size));
    (void)user->mMedel.getExchange("", "", "");
    CheckPlayerRecords(*user);
    eng::AutoreleasePool::current().drain();
    return 0;
}
