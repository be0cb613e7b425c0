/*
 * Runs the last step before a battle, from the panel's buttons through the battle request to the
 * battle scene. callbackMenu sorts the panel's words, StartRequest pushes the request with two
 * actions bound to this object, and the success action unwinds the quest lists, pushes the battle
 * and marks it begun. The chosen quest is read from the shared user data, both for the panel and
 * after the request.
 */
#include "menu/quest/CMenuQuestConfirm.h"

#include <string>

#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "bridge/C5Rocks.h"
#include "data/CResourceManager.h"
#include "data/CUserData.h"
#include "data/tMapParam.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "menu/common/CMenuCommon.h"
#include "menu/quest/CMenuQuestListBase.h"
#include "menu/quest/CMenuRankList.h"
#include "network/CNetworkSceneFade.h"
#include "ui/quest/CUIQuestConfirm.h"

bool CMenuQuestConfirm::init() {
    if (!eng::Node::init()) return false;
    mPanel = CUIQuestConfirm::create(this, 0);
    if (!mPanel) {
        eng::LogError("CMenuQuestConfirm: no start panel; only the back key leaves");
        return true;
    }
    mPanel->retain();
    mPanel->SetInfoDataToQuest();
    return true;
}

void CMenuQuestConfirm::callbackMenu(const char* command) {
    if (!command) return;
    const std::string word = command;
    if (word == CUIQuestConfirm::kWordOk) {
        OfferRecordingThenStart();
    } else if (word == CUIQuestConfirm::kWordClose) {
        if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    } else {
        // Words other than OK and close belong to the recording choice.
        HandleRecordingWord(word);
    }
}

void CMenuQuestConfirm::StartRequest() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    // The actions hold this controller, so the callbacks outlive the scene changes they cause.
    auto* param = CNetworkSceneFade::CParam::create(
        eng::CallFunc::create(this, eng::CallFuncSelector(&CMenuQuestConfirm::CallbackNetworkSuccess)),
        eng::CallFunc::create(this, eng::CallFuncSelector(&CMenuQuestConfirm::CallbackNetworkFailed)));
    // A request scene that was not entered will run neither action, so the failure path is called
    // by hand to keep the panel from waiting on an answer.
    if (!scenes->_State(kBattleRequestScene, param, true)) {
        eng::LogError("CMenuQuestConfirm: the battle request cannot start");
        CallbackNetworkFailed();
    }
}

void CMenuQuestConfirm::CallbackNetworkSuccess() {
    // This controller stays alive through the pops: the running action holds it.
    ReleaseRecConfirm();
    CUserData* user = TSingleton<CUserData>::mpInstance;
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!user || !scenes) return;
    const tQuestGameData& quest = user->mQuestGame;
    const tMapParam* map = tMapParam::Find(quest.mMapId.c_str());
    if (!map) eng::LogError("CMenuQuestConfirm: no record of the map \"%s\"", quest.mMapId.c_str());
    // CMenuQuestListBase::ReInitialize returns false as soon as it sees this marker, before it
    // takes a new time or refreshes the frame.
    CMenuQuestListBase::CToBattleParam* marker = CMenuQuestListBase::CToBattleParam::create();
    // Must name the list the player came through: map type 2 unwinds to the duel area list, and
    // other types or a missing record to the area list.
    const char* list = map && map->MapType() == kDuelMapType ? kVsAreaScene : kAreaScene;
    if (CSceneBase* top = scenes->_PopRepeatStable(list, marker)) {
        // The list stays on the stack beneath the battle but is hidden.
        top->Show(false);
    } else {
        eng::LogError("CMenuQuestConfirm: no %s under the confirmation", list);
    }
    scenes->_State(kBattleScene, nullptr, true);
    C5Rocks::trackEvent(kAnalyticsCategory, kAnalyticsAction, quest.mQuestId.c_str(),
                        CMenuRankList::GetLevelText(quest.mRank));
    CGameTool::MenuData::BattleBegin();
    user->mDuelRival.mResultList.clear();
    // Comes after the battle has been pushed, because the frame sets itself by the current scene.
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->SetUIEnableByCurrentScene();
    CResourceManager::CleanupUnUsedTextureResource();
}
