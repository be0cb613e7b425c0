/*
 * Shows the inquiry dialog and replaces its own scene with the web view when the button is
 * released. If the dialog cannot be made, init still succeeds and update takes the scene off the
 * stack. The dialog belongs to the modal manager, which Terminate asks to destroy it.
 */
#include "menu/common/CMenuAskNumber.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "menu/etc/CMenuWebView.h"
#include "network/CNetworkManager.h"
#include "network/CNetworkSceneBase.h"
#include "ui/CDialogTexts.h"

CMenuAskNumber::~CMenuAskNumber() {
    Terminate();
}

bool CMenuAskNumber::init() {
    if (!eng::Node::init()) return false;
    if (!eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlasPlist))
        eng::LogError("CMenuAskNumber: the atlas %s could not be loaded", kAtlasPlist);
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs != nullptr) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, false, nullptr);
    }
    if (mDialog == nullptr) {
        eng::LogError("CMenuAskNumber: the dialog could not be made; the scene leaves");
        // The exit waits for update because this scene need not be on the stack yet while init
        // runs.
        scheduleUpdate();
        return true;
    }
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, gNetworkText_Error_Title);
    mDialog->SetLabelText(CAppModalUI2::kLabel1, gFatalErrorAskMessage);
    mDialog->SetButtonText(CAppModalUI2::kButton1, gFatalErrorAskButton);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuAskNumber::CallbackReleaseButton_Ask));
    dialogs->show(mDialog, true, true);
    // After the show, which makes every shown button touchable.
    mDialog->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    mDialog->SetButtonTouchEnable(CAppModalUI2::kButtonClose, false);
    return true;
}

void CMenuAskNumber::ReInitialize() {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CMenuAskNumber::CallbackReleaseButton_Ask(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (scenes == nullptr) return;
    // Made before the pop, which terminates this node.
    CMenuWebView::CParam* page =
        CMenuWebView::CParam::create(CNetworkManager::GetURL(CNetworkManager::kUrlAsk), false);
    // Our own reference keeps the page parameter alive across the pop and until _State has
    // received it; the release below balances it.
    page->retain();
    scenes->_PopStable(nullptr);
    scenes->_State(kWebViewScene, page, true);
    page->release();
}

void CMenuAskNumber::update(float) {
    CSceneManager* scenes = CSceneManager::mpInstance;
    // The pop removes whatever scene is on top, so it waits until that is this node's parent;
    // popping earlier would close another scene.
    if (scenes == nullptr || scenes->GetStack().empty() || scenes->GetStack().back() != getParent()) return;
    // Stopped before the pop so that the exit is requested only once.
    unscheduleUpdate();
    // The pop terminates this node.
    scenes->_PopStable(nullptr);
}

void CMenuAskNumber::Terminate() {
    if (mDialog == nullptr) return;
    // The pointer is cleared even when the manager has gone, which makes a second Terminate do
    // nothing.
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    mDialog = nullptr;
}
