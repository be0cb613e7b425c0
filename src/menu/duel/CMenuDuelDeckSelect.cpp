/*
 * Shows the chosen rival and the points a win would bring on a start panel, then carries the
 * player from OK into the battle. The rival comes from the shared tDuelRivalListData record, which
 * init and the OK branch each look up afresh. Control runs from the panel's word in callbackMenu,
 * through the recording offer and StartRequest, to a network scene whose callbacks lead to the
 * battle or to the failure handling. mLoadedAtStart carries one choice across that request:
 * whether setting the PvP data was already dealt with before it.
 */
#include "menu/duel/CMenuDuelDeckSelect.h"

#include <cstdio>
#include <string>

#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CResourceManager.h"
#include "data/CUserData.h"
#include "data/tDuelRivalListData.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "menu/common/CMenuCommon.h"
#include "menu/duel/CMenuDuelRivalList.h"
#include "menu/duel/CMenuDuelRivalListRefresh.h"
#include "network/CNetworkSceneFade.h"
#include "ui/quest/CUIQuestConfirm.h"

bool CMenuDuelDeckSelect::init() {
    if (!eng::Node::init()) return false;
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    if (!duel) return false;
    mPanel = CUIQuestConfirm::create(this, duel->mTargetElement);
    if (mPanel) mPanel->retain();
    const tDuelRivalListOne* target = duel->FindTarget();
    if (!target) {
        eng::LogError("CMenuDuelDeckSelect: no target \"%s\" (number %d)", duel->mTargetId.c_str(),
                      static_cast<int>(duel->mTargetTime));
        return false;
    }
    if (!mPanel) {
        eng::LogError("CMenuDuelDeckSelect: no start panel");
        return false;
    }
    const tUserStatus* status = tUserStatus::Instance();
    // The win being played for is counted in: with 4 wins so far the bonus is worked out for win
    // 5, and without a status record for win 1.
    const int32_t bonus = CGameTool::Data::CalcKp_WinBonus((status ? status->mWinCount : 0) + 1);
    char title[256];
    std::snprintf(title, sizeof title, kTitleFormat, target->mFriend.mName.c_str(),
                  static_cast<int>(target->mFriend.mLevel));
    char info[256];
    // The total comes first, then its two parts, in the order kInfoFormat expects: 300 to steal
    // and a bonus of 50 print as 350, 300 and 50.
    std::snprintf(info, sizeof info, kInfoFormat, static_cast<int>(duel->mStealKp + bonus),
                  static_cast<int>(duel->mStealKp), static_cast<int>(bonus));
    mPanel->SetInfoDataToDuel(title, info);
    return true;
}

void CMenuDuelDeckSelect::callbackMenu(const char* command) {
    if (!command) return;
    const std::string word = command;
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (word == CUIQuestConfirm::kWordOk) {
        tDuelRivalListData* duel = tDuelRivalListData::Instance();
        if (!duel || !scenes) return;
        const time_t now = CGameTool::MenuData::GameTime();
        // The checks run in this order and each one can end the OK: an outdated target, empty
        // battle points, then a target no longer in the record. Recording is offered only after
        // all three pass.
        if (CMenuDuelRivalListRefresh::OpenWhenTargetOutdated(*scenes, *duel, now)) return;
        if (CGameTool::Data::IsBpEmpty()) {
            scenes->_State(kBpRecoveryScene, nullptr, true);
            return;
        }
        const tDuelRivalListOne* target = duel->FindTarget();
        if (!target) {
            eng::LogError("CMenuDuelDeckSelect: the target \"%s\" is gone; the screen closes",
                          duel->mTargetId.c_str());
            scenes->_PopStable(nullptr);
            return;
        }
        mLoadedAtStart = target->mEnemy.mLevel > 1;
        // A level above 1 sets the PvP data now, before the request; level 1 or below leaves it to
        // CallbackNetworkSuccess. The flag keeps the two places from both doing it.
        if (mLoadedAtStart) {
            if (CUserData* user = TSingleton<CUserData>::mpInstance) user->mQuestGame.SetPvPData();
        }
        OfferRecordingThenStart();
    } else if (word == CUIQuestConfirm::kWordClose) {
        if (scenes) scenes->_PopStable(nullptr);
    } else {
        HandleRecordingWord(word);
    }
}

void CMenuDuelDeckSelect::StartRequest() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    // The actions hold this controller, so the callbacks outlive the scene changes they cause.
    auto* param = CNetworkSceneFade::CParam::create(
        eng::CallFunc::create(this, eng::CallFuncSelector(&CMenuDuelDeckSelect::CallbackNetworkSuccess)),
        eng::CallFunc::create(this, eng::CallFuncSelector(&CMenuDuelDeckSelect::CallbackNetworkFailed)));
    // Without a request scene neither callback would be run by it, so the failure handler is
    // called directly.
    if (!scenes->_State(kStartRequest, param, true)) {
        eng::LogError("CMenuDuelDeckSelect: the duel request cannot start");
        CallbackNetworkFailed();
    }
}

void CMenuDuelDeckSelect::CallbackNetworkSuccess() {
    // This controller stays alive through the pops: the running action holds it.
    ReleaseRecConfirm();
    CUserData* user = TSingleton<CUserData>::mpInstance;
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!user || !scenes) return;
    // Popping back to the duel top comes before the battle is opened, so that screen stays beneath
    // it. A missing top is only logged, and the start goes on because the request has already
    // succeeded.
    if (CSceneBase* top =
            scenes->_PopRepeatStable(kDuelTopScene, CMenuDuelRivalList::CToBattleParam::create())) {
        top->Show(false);
    } else {
        eng::LogError("CMenuDuelDeckSelect: no %s under the deck selection", kDuelTopScene);
    }
    if (!mLoadedAtStart) user->mQuestGame.SetPvPData();
    user->mDuelRival.AttackSuccess();
    scenes->_State(kBattleScene, nullptr, true);
    CGameTool::MenuData::BattleBegin();
    user->mDuelRival.mResultList.clear();
    // The frame is updated after the battle scene has been opened, because its controls are set
    // according to the current scene.
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) {
        frame->RefreshStatus();
        frame->SetUIEnableByCurrentScene();
    }
    CResourceManager::CleanupUnUsedTextureResource();
}
