#include "menu/quest/CMenuRankList.h"

#include "app/CSceneManager.h"
#include "data/tFriendListData.h"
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
