/*
 * Builds the quest rows of one map and carries the picked quest on to the rank scene. A tap stores
 * map and quest in the user data, then pushes that scene with the same ids. Each re-entry runs a
 * fixed chain of checks, and the first one that opens or leaves a scene ends the pass with false,
 * so pending notices appear over successive re-entries. The rows are rebuilt only when the whole
 * chain lets the pass through. The map id kept at initialization drives both the checks and the
 * rebuild.
 */
#include "menu/quest/CMenuAreaList.h"

#include "app/CAppSound.h"
#include "app/CFade.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tMapListData.h"
#include "data/tMapParam.h"
#include "data/tQuestParam.h"
#include "engine/base/Log.h"
#include "menu/common/CMenuCommon.h"
#include "menu/common/CMenuCommonAnnounce.h"
#include "menu/quest/CMenuRankList.h"

namespace {

CUserData* User() {
    return TSingleton<CUserData>::mpInstance;
}

}  // namespace

CMenuAreaList* CMenuAreaList::create(const CInitializeData* data) {
    if (!data) {
        eng::LogError("CMenuAreaList: made without its map");
        return nullptr;
    }
    return eng::MakeInitialized<CMenuAreaList>(
        [data](CMenuAreaList* list) { return list->Initialize(data); });
}

bool CMenuAreaList::Initialize(const CInitializeData* data) {
    if (!data || !CMenuQuestListBase::init()) return false;
    mMapId = data->mMapId;
    CreateAreaList(data);
    return true;
}

void CMenuAreaList::CreateAreaList(const CInitializeData* data) {
    CreateScrollList(CUIScrollButtonList::kListIconText4);
    if (!mList || !data) return;
    mMap = tMapParam::Find(data->mMapId.c_str());
    // An unknown map still closes the list with EndAddItem, leaving it without title or rows; a
    // map the user has no entry for gets its title only.
    if (!mMap) {
        EndAddItem();
        return;
    }
    AddTitle(mMap->Name() ? mMap->Name() : "");
    const CUserData* user = User();
    const tMapListOne* entry = user ? user->mMapList.FindMap(data->mMapId) : nullptr;
    if (entry) {
        AddButton(entry->mQuestList);
        CreateBossArea(entry);
    }
    EndAddItem();
}

void CMenuAreaList::CreateBossArea(const tMapListOne* entry) {
    if (!entry || !mMap) return;
    const char* boss = mMap->SixthQuestId();
    // The boss row needs both a sixth quest id on the map and a held count above zero; with a
    // count of 0 the list ends after the ordinary quests.
    if (!boss || !*boss || entry->mBossHaveNum <= 0) return;
    AddButtonBossArea(tQuestParam::Find(boss), entry->mBossHaveNum, entry->mBossClear != 0);
}

void CMenuAreaList::callbackCommandExec(const char* command, int tag) {
    if (!command) return;
    // Checked before anything is stored, so a tap made with too many cards leaves the previous map
    // and quest choice unchanged.
    if (IsCheckExcessCard()) {
        ScenePushToExcessCard();
        return;
    }
    mIsQuestChosen = true;
    if (CUserData* user = User()) {
        user->mQuestGame.mMapId = mMapId;
        user->mQuestGame.mQuestId = command;
    }
    if (CSceneManager* scenes = CSceneManager::mpInstance) {
        scenes->_State(kRankScene,
                       CMenuRankList::CInitializeData::create(mMapId, command, tag == kTagBossArea), true);
    }
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->SetUIEnableByCurrentScene();
}

bool CMenuAreaList::CheckFirstClearQuestAnnounce() const {
    CUserData* user = User();
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!user || !scenes) return false;
    tMapListData& maps = user->mMapList;
    // The first-clear record is used up in one pass: the id is copied, then wiped with its count
    // before any push, so a later re-entry can't announce it again. A nonzero count or an id
    // outside the three menu quests opens nothing, and control goes on to the ship check.
    if (!maps.mFirstClearQuestId.empty()) {
        const bool isNew = maps.mFirstClearNum == 0;
        const std::string quest = maps.mFirstClearQuestId;
        const bool shipMenu = isNew && quest == CGameTool::MenuData::kShipMenuQuestId;
        const bool vsMap = isNew && quest == CGameTool::MenuData::kVsBattleQuestId;
        const bool battle = isNew && quest == CGameTool::MenuData::kDuelMenuQuestId;
        maps.mFirstClearQuestId.clear();
        maps.mFirstClearNum = 0;
        if (shipMenu)
            scenes->_State(kAnnounceScene, CMenuCommonAnnounce::CInitData::create(kAnnounceShipMenu), true);
        if (vsMap)
            scenes->_State(kAnnounceScene, CMenuCommonAnnounce::CInitData::create(kAnnounceVsMap), true);
        if (battle)
            scenes->_State(kAnnounceScene, CMenuCommonAnnounce::CInitData::create(kAnnounceBattle), true);
        if (shipMenu || vsMap || battle) return true;
    }
    if (!user->mShip.mNewShipOpenId.empty()) {
        user->mShip.mNewShipOpenId.clear();
        scenes->_State(kShipPartNoticeScene, nullptr, true);
        return true;
    }
    if (!user->mQuestGame.mNewMapId.empty()) {
        // The notice reads the id while it starts; this list is destroyed by the change.
        scenes->_State(kNewMapScene, nullptr, false);
        // Only the user data, fetched anew, is touched after the change; no member may be read
        // here, and the caller must return at once on true.
        if (CUserData* after = User()) after->mQuestGame.mNewMapId.clear();
        return true;
    }
    return false;
}

bool CMenuAreaList::ReInitialize(eng::Ref* param) {
    if (!CMenuQuestListBase::ReInitialize(param)) return false;
    if (CFadeST* fade = CFadeST::mpInstance; fade && fade->IsFadeOut()) {
        fade->Fade(CFade::kColorBlack, CFade::kFadeUncover, CFade::kDefaultTime, nullptr);
    }
    CAppSound::PlayBgm(kBgm, true);
    CSceneManager* scenes = CSceneManager::mpInstance;
    CUserData* user = User();
    if (!scenes || !user) return false;
    if (user->mStatus.mIsNoticePending) {
        scenes->_State(kNoticeScene, nullptr, true);
        return false;
    }
    if (CheckFirstClearQuestAnnounce()) return false;
    // Reached only when no notice was opened above, so the clean-up after a battle waits for a
    // pass without one.
    if (CGameTool::MenuData::IsBackFromBattle()) BackFromBattle();
    const tMapListOne* entry = user->mMapList.FindMap(mMapId);
    const tMapParam* map = tMapParam::Find(mMapId.c_str());
    // The list closes when the user no longer has the map, when a limited-term map is outside its
    // term, or when its key time has run out. Without map parameters the term test is skipped.
    if (!entry || (map && map->IsTermEnable() && !map->IsTermTime(mTime)) ||
        !entry->IsOpenKeyTime(map, mTime)) {
        // The pop destroys this list.
        scenes->_PopStable(nullptr);
        return false;
    }
    // Catches a card excess that arose after a quest was picked. The flag is dropped before the
    // push, so coming back from the excess screen goes on to the rebuild instead of pushing it
    // again.
    if (mIsQuestChosen && IsCheckExcessCard()) {
        mIsQuestChosen = false;
        ScenePushToExcessCard();
        return false;
    }
    mIsQuestChosen = false;
    CreateAreaList(CInitializeData::create(mMapId));
    return true;
}
