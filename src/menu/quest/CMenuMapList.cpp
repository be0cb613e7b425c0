/*
 * Fills the scroll list with the user's event and story maps and turns a pressed row into the next
 * scene. The base class sets each row's command to the map id and its tag to the row's state, and
 * callbackCommandExec reads both back to pick the scene. The list is built in init and again on
 * re-entry, and its scroll position can only be set after CreateMapList has ended the item list.
 */
#include "menu/quest/CMenuMapList.h"

#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tMapListData.h"
#include "data/tMapParam.h"
#include "engine/base/Selectors.h"
#include "menu/quest/CMenuAreaList.h"
#include "menu/quest/CMenuMapUseKeyConfirm.h"
#include "menu/quest/CMenuVsAreaList.h"

const char* const gMapListData_Title = "クエスト";
const char* const gMapListData_Ev_Category = "イベント";
const char* const gMapListData_St_Category = "ストーリー";

bool CMenuMapList::init() {
    if (!CMenuQuestListBase::init()) return false;
    CreateMapList();
    SetBackButtonEnable(false);
    setVisible(false);
    scheduleOnce(eng::ScheduleSelector(&CMenuMapList::FirstOnceUpdate), 0.0f);
    return true;
}

void CMenuMapList::FirstOnceUpdate(float) {
    setVisible(true);
    // EndAddItem left the list at its top, where the event maps are, so the jump to the story
    // category has to come after it.
    if (!CGameTool::MenuData::IsLastSelectByEventMap()) SetScrollListPosByItemName(gMapListData_St_Category);
}

void CMenuMapList::CreateMapList() {
    CreateScrollList(CUIScrollButtonList::kListIconText4);
    if (!mList) return;
    AddTitle(gMapListData_Title);
    if (const CUserData* user = TSingleton<CUserData>::mpInstance) {
        const tMapListData& maps = user->mMapList;
        if (!maps.mEventMapList.empty()) {
            AddCategory(gMapListData_Ev_Category);
            AddButton(maps.mEventMapList);
        }
        if (!maps.mStoryMapList.empty()) {
            AddCategory(gMapListData_St_Category);
            AddButton(maps.mStoryMapList);
        }
    }
    EndAddItem();
}

bool CMenuMapList::ReInitialize(eng::Ref* param) {
    // The base returns false for the to-battle marker, so the rows are not rebuilt while the scene
    // stack is being unwound towards a battle.
    if (!CMenuQuestListBase::ReInitialize(param)) return false;
    CreateMapList();
    return true;
}

void CMenuMapList::callbackCommandExec(const char* command, int tag) {
    if (!command) return;
    if (IsCheckExcessCard()) {
        ScenePushToExcessCard();
        return;
    }
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    if (tag == kTagKeyLocked) {
        scenes->_State(kUseKeyScene, CMenuMapUseKeyConfirm::CInitializeData::create(command), true);
        return;
    }
    // Rows with tags other than the normal and key-locked ones do nothing here.
    if (tag != kTagNormal) return;
    const tMapParam* map = tMapParam::Find(command);
    if (!map) return;
    const int type = map->MapType();
    // Chosen before the push: the pushed list may change scene from its own start.
    CGameTool::MenuData::SetLastSelectMap(type != 0);
    // Type 2 opens the duel areas, while type 1, for example, is remembered as non-zero above yet
    // still opens the ordinary area list.
    if (type == kDuelMapType) {
        scenes->_State(kVsAreaScene, CMenuVsAreaList::CInitializeData::create(command), true);
    } else {
        scenes->_State(kAreaScene, CMenuAreaList::CInitializeData::create(command), true);
    }
}
