/*
 * Shows a connecting dialog briefly, then asks the server for the inquiry id and goes on to the
 * inquiry dialog. CFatalErrorScene::init makes the dialog and starts the updates, and update
 * counts them and swaps its scene for the request. The request's table row names the inquiry
 * dialog as the scene to enter on success.
 */
#include "scene/CFatalErrorScene.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CSceneManager.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionMotion.h"
#include "engine/ui/Widget.h"
#include "network/CNetworkSceneFactory.h"
#include "scene/CSceneCatalogue.h"

namespace {

const CSceneFactoryMethod kFatalErrorScenes[] = {
    {CFatalErrorDoAsk::kSceneKey, &ISceneFactoryMethod<CFatalErrorDoAsk, CSceneBase::kFlagShowUnderPush>,
     CSceneFactoryMethod::kInTable},
    {CFatalErrorAskIdNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CFatalErrorAskIdNetworkScene, CNetworkManager::kStartUpAsk,
                                 CAskNumberDialogScene::kSceneKey>,
     CSceneFactoryMethod::kInTable},
    {CAskNumberDialogScene::kSceneKey, &ISceneFactoryMethod<CAskNumberDialogScene>,
     CSceneFactoryMethod::kInTable},
};

}  // namespace

CSceneCatalogue::Table FatalErrorSceneTable() {
    return kFatalErrorScenes;
}

// The dialog is held by a plain pointer, so it has to be destroyed explicitly through the manager.
CFatalErrorScene::~CFatalErrorScene() {
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
}

bool CFatalErrorScene::init() {
    if (!eng::Node::init()) return false;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderTopmost, false, nullptr);
        // A missing dialog or icon does not make init fail: the updates are scheduled all the
        // same, so the hand-over still comes.
        if (mDialog) {
            dialogs->show(mDialog, true, true);
            if (eng::ui::Widget* icon = mDialog->GetWidgetByName(kIconName)) {
                icon->runAction(
                    eng::RepeatForever::create(eng::RotateBy::create(kIconTurnSeconds, kIconTurnDegrees)));
            }
        }
    }
    scheduleUpdate();
    return true;
}

void CFatalErrorScene::update(float dt) {
    // The first update raises the count from 0 to 1 and returns, the second raises it to 2 and
    // goes on, and later ones stop here, so the hand-over cannot run twice.
    if (mFrames >= kHandOverUpdate) return;
    if (++mFrames < kHandOverUpdate) return;
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    // The pop takes this node's scene, and with it this node once the call is over.
    retain();
    // The pop must come before the push, or it would take the new request instead of this scene.
    scenes->_PopStable(nullptr);
    scenes->_State(CFatalErrorAskIdNetworkScene::kSceneKey, nullptr, true);
    release();
}
