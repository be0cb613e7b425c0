/*
 * Carries a duel from map to quest to rival. CMenuVsAreaList lists a map's quests, stores the
 * chosen one in the player's quest game and hands its id to the rival scene; CMenuVsUserList lists
 * the rivals held for that id, stores the chosen one and opens the confirmation. On return to the
 * area list, ReInitialize may open another scene or pop, and rebuilds the rows only when nothing
 * sends the player elsewhere. Both screens share the quest game record and fill it before the
 * scene change that follows.
 */
#include "app/CAppSound.h"
#include "app/CFade.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tFriendListData.h"
#include "data/tMapListData.h"
#include "data/tMapParam.h"
#include "data/tQuestParam.h"
#include "engine/base/Log.h"
#include "menu/common/CMenuCommon.h"
#include "menu/quest/CMenuVsAreaList.h"
#include "menu/quest/CMenuVsUserList.h"

const char* const gVsUserList_Category = "対戦相手";

namespace {

CUserData* User() {
    return TSingleton<CUserData>::mpInstance;
}

void RefreshMenuFrame() {
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->SetUIEnableByCurrentScene();
}

}  // namespace

CMenuVsAreaList* CMenuVsAreaList::create(const CInitializeData* data) {
    if (!data) {
        eng::LogError("CMenuVsAreaList: made without its map");
        return nullptr;
    }
    return eng::MakeInitialized<CMenuVsAreaList>(
        [data](CMenuVsAreaList* list) { return list->Initialize(data); });
}

bool CMenuVsAreaList::Initialize(const CInitializeData* data) {
    if (!data || !CMenuQuestListBase::init()) return false;
    mMapId = data->mMapId;
    CreateAreaList(data);
    return true;
}

void CMenuVsAreaList::CreateAreaList(const CInitializeData* data) {
    CreateScrollList(CUIScrollButtonList::kListIconText4);
    if (!mList || !data) return;
    mMap = tMapParam::Find(data->mMapId.c_str());
    if (!mMap) {
        eng::LogError("CMenuVsAreaList: no record of the map \"%s\"", data->mMapId.c_str());
        EndAddItem();
        return;
    }
    AddTitle(mMap->Name() ? mMap->Name() : "");
    const CUserData* user = User();
    if (const tMapListOne* entry = user ? user->mMapList.FindMap(data->mMapId) : nullptr) {
        AddButton2(entry->mQuestList);
    }
    EndAddItem();
}

void CMenuVsAreaList::callbackCommandExec(const char* command, int tag) {
    if (!command) return;
    if (IsCheckExcessCard()) {
        ScenePushToExcessCard();
        return;
    }
    mIsQuestChosen = true;
    const tQuestParam* quest = tQuestParam::Find(command);
    if (!quest) {
        eng::LogError("CMenuVsAreaList: no record of the quest \"%s\"", command);
        return;
    }
    mQuest = quest;
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    // Stamina is read again since the tag may be out of date: at cost 10, 9 opens the recovery
    // scene and 10 goes on.
    if (tag == kTagShortAp &&
        static_cast<int64_t>(CGameTool::Data::NowAp()) < static_cast<int64_t>(quest->ApLow())) {
        scenes->_State(kApRecoveryScene, nullptr, true);
        return;
    }
    CUserData* user = User();
    if (user) {
        user->mQuestGame.mMapId = mMapId;
        user->mQuestGame.mQuestId = command;
        // Overwrites the rank that a quest picked from CMenuRankList may have left.
        user->mQuestGame.mRank = 0;
    }
    CMenuVsUserList::CInitializeData* data = CMenuVsUserList::CInitializeData::create(command);
    // Only a null result means that the rivals still have to be requested; an empty list goes
    // straight to kRivalScene.
    const bool fetched = user && user->mFriend.GetRivalList(command) != nullptr;
    scenes->_State(fetched ? kRivalScene : kRivalRequestScene, data, true);
    RefreshMenuFrame();
}

bool CMenuVsAreaList::ReInitialize(eng::Ref* param) {
    // The base call also renews mTime, which the term and key tests below use, so it has to come
    // first.
    if (!CMenuQuestListBase::ReInitialize(param)) return false;
    if (CFadeST* fade = CFadeST::mpInstance; fade && fade->IsFadeOut()) {
        fade->Fade(CFade::kColorBlack, CFade::kFadeUncover, CFade::kDefaultTime, nullptr);
    }
    CAppSound::PlayBgm(kBgm, true);
    CSceneManager* scenes = CSceneManager::mpInstance;
    CUserData* user = User();
    if (!scenes || !user) return false;
    // Returning here, ahead of the battle clean-up, leaves the battle mark and the new map id for
    // a later re-entry.
    if (user->mStatus.mIsNoticePending) {
        scenes->_State(kNoticeScene, nullptr, true);
        return false;
    }
    if (CGameTool::MenuData::IsBackFromBattle()) BackFromBattle();
    if (!user->mQuestGame.mNewMapId.empty()) {
        // The notice reads the id while it starts; this list is destroyed by the change.
        scenes->_State(kNewMapScene, nullptr, false);
        // Touches no member of this list, which no longer exists; the id is cleared so that a
        // later re-entry does not open the same notice again.
        if (CUserData* after = User()) after->mQuestGame.mNewMapId.clear();
        return false;
    }
    const tMapListOne* entry = user->mMapList.FindMap(mMapId);
    const tMapParam* map = tMapParam::Find(mMapId.c_str());
    // The list is left when the player has no entry for the map, when the map's term does not
    // cover mTime, or when IsOpenKeyTime fails. With no map record the term test is skipped.
    if (!entry || (map && map->IsTermEnable() && !map->IsTermTime(mTime)) ||
        !entry->IsOpenKeyTime(map, mTime)) {
        // The pop destroys this list.
        scenes->_PopStable(nullptr);
        return false;
    }
    if (mIsQuestChosen && IsCheckExcessCard()) {
        // Cleared before leaving, so coming back from the card scene does not send the player
        // there again even if the box is still overfull.
        mIsQuestChosen = false;
        ScenePushToExcessCard();
        return false;
    }
    mIsQuestChosen = false;
    CreateAreaList(CInitializeData::create(mMapId));
    return true;
}

CMenuVsUserList* CMenuVsUserList::create(CInitializeData* data) {
    if (!data) {
        eng::LogError("CMenuVsUserList: made without its quest");
        return nullptr;
    }
    return eng::MakeInitialized<CMenuVsUserList>(
        [data](CMenuVsUserList* list) { return list->Initialize(data); });
}

CMenuVsUserList::~CMenuVsUserList() {
    Terminate();
}

bool CMenuVsUserList::Initialize(CInitializeData* data) {
    if (!data) return false;
    // Retained before the base init, so Terminate, run by the destructor, gives back this
    // reference even if that init fails.
    data->retain();
    mData = data;
    if (!CMenuQuestListBase::init()) return false;
    mQuest = tQuestParam::Find(data->mQuestId.c_str());
    CreateHelperList();
    return true;
}

void CMenuVsUserList::Terminate() {
    if (mData) {
        mData->release();
        mData = nullptr;
    }
    mCandidates.clear();
    CMenuQuestListBase::Terminate();
}

void CMenuVsUserList::CreateHelperList() {
    CreateScrollList(CUIScrollButtonList::kListIconText4);
    if (!mList) return;
    AddTitle(mQuest && mQuest->Name() ? mQuest->Name() : "");
    AddCategory(gVsUserList_Category);
    ChoiceByRivalList();
    AddButton2(mCandidates);
    EndAddItem();
}

void CMenuVsUserList::ChoiceByRivalList() {
    CUserData* user = User();
    if (!user || !mData) return;
    const tRivalListData* rivals = user->mFriend.GetRivalList(mData->mQuestId.c_str());
    if (!rivals) return;
    // Rivals A, B, C are kept in that order and shown as C, B, A, since AddButton2 takes the last
    // record first.
    for (const tFriendListOne& rival : rivals->mRivalList) mCandidates.push_back(tChoiceHelperOne{rival, 0});
}

void CMenuVsUserList::callbackCommandExec(const char* command, int tag) {
    if (!command) return;
    if (CUserData* user = User()) {
        // A helper left from an earlier quest is dropped, as this quest is fought against a rival.
        user->mQuestGame.mHelperId.clear();
        user->mQuestGame.mRivalId = command;
    }
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kConfirmScene, nullptr, true);
    RefreshMenuFrame();
}
