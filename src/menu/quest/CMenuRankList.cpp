/*
 * Turns one quest into difficulty rows and a tapped row into the next scene. Initialize builds the
 * rows from the map and quest records and the player's own progress, and leaves both records in
 * mMap and mQuest. callbackCommandExec relies on them: it reads the row's command as a rank, and
 * for a row tagged short of stamina works out the cost from the two records. It then either opens
 * the recovery scene or stores the rank in the player's quest game and enters the helper scene.
 */
#include "menu/quest/CMenuRankList.h"

#include <cstdlib>

#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tFriendListData.h"
#include "data/tMapListData.h"
#include "data/tMapParam.h"
#include "data/tQuestParam.h"
#include "engine/base/Log.h"
#include "ui/CMenuTexts.h"

const char* CMenuRankList::GetHelperSceneKey() {
    const tFriendListData* friends = tFriendListData::Instance();
    if (!friends || (friends->mHelperList.empty() && friends->mRookieList.empty()))
        return kHelperRequestScene;
    return kHelperScene;
}

void CMenuRankList::EnterHelperList() {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(GetHelperSceneKey(), nullptr, true);
}

const char* CMenuRankList::GetLevelText(int32_t difficulty) {
    if (difficulty < 0 || difficulty >= kRankListLevelNum) {
        eng::LogError("CMenuRankList: no label for difficulty %d", difficulty);
        return "";
    }
    return gRankList_Text_Level[difficulty];
}

CMenuRankList* CMenuRankList::create(const CInitializeData* data) {
    if (!data) {
        eng::LogError("CMenuRankList: made without its quest");
        return nullptr;
    }
    return eng::MakeInitialized<CMenuRankList>(
        [data](CMenuRankList* list) { return list->Initialize(data); });
}

bool CMenuRankList::Initialize(const CInitializeData* data) {
    if (!data || !CMenuQuestListBase::init()) return false;
    CreateRankList(data);
    return true;
}

void CMenuRankList::CreateRankList(const CInitializeData* data) {
    CreateScrollList(CUIScrollButtonList::kListIconText3);
    if (!mList || !data) return;
    mMap = tMapParam::Find(data->mMapId.c_str());
    mQuest = tQuestParam::Find(data->mQuestId.c_str());
    // The list is closed with EndAddItem on this path too; with a record missing,
    // callbackCommandExec ignores every command.
    if (!mMap || !mQuest) {
        EndAddItem();
        return;
    }
    AddTitle(mQuest->Name() ? mQuest->Name() : "");
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    // A boss choice adds a single row marked by the map's mBossClear; otherwise the rows come from
    // the player's rank records. Without the player's entry no rank row is added.
    if (data->mBoss) {
        if (const tMapListOne* entry = user ? user->mMapList.FindMap(data->mMapId) : nullptr) {
            AddButtonBossRank(mQuest, entry->mBossClear != 0);
        }
    } else if (const tQuestOne* quest =
                   user ? user->mMapList.FindQuest(data->mMapId, data->mQuestId) : nullptr) {
        AddButton(quest->mRankList);
    }
    EndAddItem();
}

void CMenuRankList::callbackCommandExec(const char* command, int tag) {
    if (!command || !mQuest || !mMap) return;
    char* end = nullptr;
    const long rank = std::strtol(command, &end, 10);
    // strtol leaves end at command when it finds no digits, which tells a bad command from rank 0.
    if (end == command || rank < 0 || rank >= kRankListLevelNum) {
        eng::LogError("CMenuRankList: no rank \"%s\"", command);
        return;
    }
    // The tag dates from when the row was made, so stamina is read again: at cost 30, 29 opens the
    // recovery scene and 30 goes on.
    if (tag == kTagShortAp) {
        const unsigned cost =
            mQuest->Ap(static_cast<int>(rank), static_cast<int>(mMap->MaxRank(mQuest->Id())));
        if (static_cast<int64_t>(CGameTool::Data::NowAp()) < static_cast<int64_t>(cost)) {
            if (CSceneManager* scenes = CSceneManager::mpInstance)
                scenes->_State(kApRecoveryScene, nullptr, true);
            return;
        }
    }
    if (CUserData* user = TSingleton<CUserData>::mpInstance)
        user->mQuestGame.mRank = static_cast<int32_t>(rank);
    EnterHelperList();
}
