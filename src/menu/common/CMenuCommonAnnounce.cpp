/*
 * Opens a one-button dialog whose title and text are picked by an index, and pops its scene when
 * that button is released. init builds and wires the dialog; the release callback plays a sound
 * and asks CSceneManager for the pop. Without a dialog there is nothing to press, so init
 * schedules update instead, which asks for the same pop. Terminate gives the dialog back to its
 * manager.
 */
#include "menu/common/CMenuCommonAnnounce.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "engine/base/Log.h"
#include "ui/CDialogTexts.h"

CMenuCommonAnnounce* CMenuCommonAnnounce::create(const CInitData* data) {
    return eng::MakeInitialized<CMenuCommonAnnounce>(
        [data](CMenuCommonAnnounce* menu) { return menu->init(data); });
}

CMenuCommonAnnounce::~CMenuCommonAnnounce() {
    Terminate();
}

bool CMenuCommonAnnounce::init(const CInitData* data) {
    if (!eng::Node::init()) return false;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs != nullptr) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, false, nullptr);
    }
    if (mDialog == nullptr) {
        eng::LogError("CMenuCommonAnnounce: the dialog could not be made; the scene leaves");
        scheduleUpdate();
        return true;
    }
    dialogs->show(mDialog, true, true);
    const int32_t index = data != nullptr ? data->mIndex : -1;
    // Null data arrives here as -1 and fails the lower bound, just as kCommonAnnounceNum itself
    // fails the upper one. The OK button is wired below in either case, so the scene can still be
    // left.
    if (index >= 0 && index < kCommonAnnounceNum) {
        mDialog->SetLabelText(CAppModalUI2::kLabelTitle, gCommonAnnounce_Title[index]);
        mDialog->SetLabelText(CAppModalUI2::kLabel1, gCommonAnnounce_Text[index]);
    } else {
        eng::LogError("CMenuCommonAnnounce: no announcement %d", index);
    }
    mDialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_OK);
    mDialog->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuCommonAnnounce::CallbackReleaseButton_Ok));
    return true;
}

void CMenuCommonAnnounce::CallbackReleaseButton_Ok(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    // The pop terminates this node.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CMenuCommonAnnounce::update(float) {
    CSceneManager* scenes = CSceneManager::mpInstance;
    // The pop must hit this node's own scene, so it waits until the last stack entry is the node's
    // parent.
    if (scenes == nullptr || scenes->GetStack().empty() || scenes->GetStack().back() != getParent()) return;
    // Unscheduled before the pop, so that a later frame cannot ask for a second one.
    unscheduleUpdate();
    // The pop terminates this node.
    scenes->_PopStable(nullptr);
}

void CMenuCommonAnnounce::Terminate() {
    if (mDialog == nullptr) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    mDialog = nullptr;
}
