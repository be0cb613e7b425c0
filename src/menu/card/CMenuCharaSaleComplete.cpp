/*
 * Shows a fixed notice in a modal dialog and picks the next scene when OK is released. The choice
 * depends on the reward list of the shared composite record, read at the press and not in init. If
 * no dialog was made, update pops the scene instead once it is on top.
 */
#include "menu/card/CMenuCharaSaleComplete.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/tUserCard.h"
#include "engine/base/Log.h"
#include "ui/CDialogTexts.h"

namespace {
constexpr const char* kLogTag = "CMenuCharaSaleComplete";
}  // namespace

CMenuCharaSaleComplete::~CMenuCharaSaleComplete() {
    Terminate();
}

bool CMenuCharaSaleComplete::init() {
    if (!eng::Node::init()) return false;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    mDialog = dialogs ? dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                               CAppModalUI2::kZorderNormal, true, nullptr)
                      : nullptr;
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the dialog could not be made; the scene leaves");
        scheduleUpdate();
        return true;
    }
    // A dialog can only come from the manager, so the manager pointer is not null here.
    dialogs->show(mDialog, true, true);
    mDialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_OK);
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, "");
    mDialog->SetLabelText(CAppModalUI2::kLabel1, kMessage);
    mDialog->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuCharaSaleComplete::CallbackReleaseButtonOK));
    return true;
}

void CMenuCharaSaleComplete::update(float) {
    CSceneManager* scenes = CSceneManager::mpInstance;
    // The pop must wait until the parent scene is the top of the stack; until then update tries
    // again on the next frame.
    if (!scenes || scenes->GetStack().empty() || scenes->GetStack().back() != getParent()) return;
    unscheduleUpdate();
    scenes->_PopStable(eng::Node::create());
}

void CMenuCharaSaleComplete::CallbackReleaseButtonOK(eng::Ref*) {
    CAppSound::PlaySE(kSoundSelect, false);
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    const tCompositeData* record = tCompositeData::Instance();
    // A missing record counts as no gifts, so OK still leads back.
    if (!record || record->mSellRewardList.empty()) {
        // The sale screen refreshes whole and starts empty.
        scenes->_PopStable(eng::Node::create());
        return;
    }
    // The gift scene shows a dialog of its own, so this one goes first. The pointer is then null
    // and the destructor's call does nothing.
    Terminate();
    scenes->_State(kGiftKey, nullptr, false);
}

void CMenuCharaSaleComplete::Terminate() {
    if (!mDialog) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    mDialog = nullptr;
}
