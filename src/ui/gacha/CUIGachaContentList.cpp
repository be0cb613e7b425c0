/*
 * Wraps one modal dialog behind the widget interface and turns its close button into a sound and a
 * hide. Creation asks the dialog manager for the window and fails if none comes back; after that,
 * showing, hiding and the visibility query all go through that dialog. The gacha pointer is merely
 * stored here: it is not owned and plays no part in building the dialog.
 */
#include "ui/gacha/CUIGachaContentList.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"

CUIGachaContentList* CUIGachaContentList::create(const tGachaParam* gacha) {
    return eng::MakeInitialized<CUIGachaContentList>(
        [&](CUIGachaContentList* list) { return list->Initialize(gacha); });
}

CUIGachaContentList::~CUIGachaContentList() {
    Terminate();
}

bool CUIGachaContentList::Initialize(const tGachaParam* gacha) {
    mGacha = gacha;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, false, nullptr);
    }
    if (!mDialog) {
        eng::LogError("CUIGachaContentList: the odds dialog could not be made");
        return false;
    }
    mDialog->SetLabelText(CAppModalUI2::kLabel1, kText);
    mDialog->SetButtonTouchEnable(CAppModalUI2::kButtonClose, true);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                eng::CallFuncOSelector(&CUIGachaContentList::CallbackReleaseButton));
    return true;
}

// Safe to repeat, because the pointer is cleared. When the manager is already gone, the dialog is
// just forgotten.
void CUIGachaContentList::Terminate() {
    if (!mDialog) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    mDialog = nullptr;
}

void CUIGachaContentList::SetEnabled(bool enabled) {
    if (mDialog && CAppModalUIManager::mpInstance)
        CAppModalUIManager::mpInstance->show(mDialog, enabled, enabled);
}

bool CUIGachaContentList::IsEnabled() const {
    return mDialog && mDialog->IsShow();
}

void CUIGachaContentList::CallbackReleaseButton(eng::Ref* sender) {
    // Reacts to the close button alone; an absent dialog or another sender is ignored.
    if (!mDialog || !sender ||
        sender != static_cast<eng::Ref*>(mDialog->GetButtonInstance(CAppModalUI2::kButtonClose)))
        return;
    CAppSound::PlaySE(kSoundCancel, false);
    SetEnabled(false);
}
