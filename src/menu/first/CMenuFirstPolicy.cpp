/*
 * Asks for agreement to the terms in a modal dialog whose three buttons each have a handler. init
 * creates the dialog and binds the handlers; OK stores the agreement and pops the scene, Cancel
 * changes to the title, and the third button opens a web page without answering the question.
 * Handlers that leave the scene hold a reference to the node until they are done.
 */
#include "menu/first/CMenuFirstPolicy.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "bridge/CPartyTrack.h"
#include "data/CSaveData.h"
#include "engine/base/Log.h"
#include "menu/etc/CMenuWebView.h"
#include "network/CNetworkManager.h"

CMenuFirstPolicy::~CMenuFirstPolicy() {
    Terminate();
}

// The handlers are bound to this node, so the dialog must not outlive it; the destructor sees to
// that through Terminate.
bool CMenuFirstPolicy::init() {
    if (!eng::Node::init()) return false;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, true, nullptr);
    }
    if (!mDialog) {
        eng::LogError("CMenuFirstPolicy: the terms dialog could not be made");
        return false;
    }
    dialogs->show(mDialog, true, true);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuFirstPolicy::CallbackReleaseButton_OK));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton2, this,
                                eng::CallFuncOSelector(&CMenuFirstPolicy::CallbackReleaseButton_Cancel));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton3, this,
                                eng::CallFuncOSelector(&CMenuFirstPolicy::CallbackReleaseButton_Policy));
    return true;
}

// Can be called repeatedly: the pointer is nulled after the first time, even when the manager is
// gone and there is nobody to destroy the dialog.
void CMenuFirstPolicy::Terminate() {
    if (mDialog) {
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
        mDialog = nullptr;
    }
}

void CMenuFirstPolicy::CallbackReleaseButton_OK(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundOK, false);
    CPartyTrack::tracking(CPartyTrack::kKindGameStart);
    // Recorded before the pop, so the scene underneath already finds the agreement when it comes
    // back.
    if (tSaveData* save = tSaveData::Instance()) save->SetAgreeToPolicy();
    // The pop takes this node down with its scene.
    retain();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    release();
}

void CMenuFirstPolicy::CallbackReleaseButton_Cancel(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundCancel, false);
    // The scene change may drop the node while this method is still running; the extra reference
    // keeps it alive up to the release.
    retain();
    CGameTool::Scene::SceneChangeToTitle();
    release();
}

// Records no agreement and leaves the dialog in place, so the player still has to choose OK or
// Cancel afterwards.
void CMenuFirstPolicy::CallbackReleaseButton_Policy(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundSelect, false);
    if (CSceneManager* scenes = CSceneManager::mpInstance) {
        scenes->_State(
            kWebViewScene,
            CMenuWebView::CParam::create(CNetworkManager::GetURL(CNetworkManager::kUrlService), false), true);
    }
}
