/*
 * Shows a modal dialog together with a sprite that makes one turn and then swings, carrying a
 * smaller sprite with it. The init method builds both and keeps the dialog in mDialog, and
 * terminate hands it back to the dialog manager. The destructor calls terminate as well, so an
 * earlier call is allowed but not required.
 */
#include "scene/CDebugDialogScene.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionMotion.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "scene/CSceneCatalogue.h"

namespace {

const CSceneFactoryMethod kDebugDialogScenes[] = {
    {CDebugDialogScene::kSceneKey, &ISceneFactoryMethod<CDebugDialogScene>, CSceneFactoryMethod::kInTable},
};

}  // namespace

CSceneCatalogue::Table DebugDialogSceneTable() {
    return kDebugDialogScenes;
}

CDebugDialogLayer::~CDebugDialogLayer() {
    terminate();
}

void CDebugDialogLayer::terminate() {
    // A null mDialog means there is nothing to destroy, which makes repeated calls harmless.
    if (mDialog == nullptr) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    mDialog = nullptr;
}

bool CDebugDialogLayer::init() {
    if (!eng::Node::init()) return false;
    scheduleUpdate();
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, false, nullptr);
        if (mDialog != nullptr) {
            dialogs->show(mDialog, false, false);
            // The close button calls back into this layer, so the dialog must not outlast it.
            mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                        static_cast<eng::SEL_CallFuncO>(&CDebugDialogLayer::CallbackClose));
        }
    }
    eng::Sprite* turning = eng::Sprite::create(kTurningSprite);
    if (turning == nullptr) {
        eng::LogError("debugdialog: no \"%s\"; the layer shows no sprites", kTurningSprite);
        // A missing sprite does not fail init, so the dialog stays in use without it.
        return true;
    }
    turning->setPosition(kTurningX, kTurningY);
    addChild(turning);
    if (eng::Sprite* child = eng::Sprite::create(kChildSprite)) {
        child->setPosition(kChildX, kChildY);
        // Attached to the turning sprite, not the layer, so it follows the rotation and its
        // position is relative to that sprite.
        turning->addChild(child);
    } else {
        eng::LogError("debugdialog: no \"%s\"", kChildSprite);
    }
    // The two turns are equal and opposite, so each swing ends at the angle it began with and
    // repeats do not drift.
    eng::FiniteTimeAction* swing = eng::Sequence::create(
        eng::EaseInOut::create(eng::RotateBy::create(kSwingSeconds, -kSwingDegrees), kSwingEaseRate),
        eng::EaseInOut::create(eng::RotateBy::create(kSwingSeconds, kSwingDegrees), kSwingEaseRate), nullptr);
    // The swings start only after the first turn ends, and go to and fro from the angle it
    // reached.
    turning->runAction(eng::Sequence::create(
        eng::EaseInOut::create(eng::RotateBy::create(kFirstTurnSeconds, kFirstTurnDegrees),
                               kFirstTurnEaseRate),
        eng::Repeat::create(swing, kSwingRepeats), nullptr));
    return true;
}
