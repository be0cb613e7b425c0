/*
 * Runs a one-button notice on a shared modal dialog. init makes and shows the dialog, blanks its
 * title and body, and binds the OK button; the owner then supplies the body text. Pressing OK
 * hides the dialog but does not destroy it, so SetEnabled can show it again until Terminate.
 */
#include "ui/common/CUIInformation.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "ui/CDialogTexts.h"
#include "ui/CUIDelegate.h"
#include "ui/common/CUICommonDialog.h"

CUIInformation* CUIInformation::create(CUIDelegate* delegate) {
    return eng::MakeInitialized<CUIInformation>(
        [delegate](CUIInformation* panel) { return panel->init(delegate); });
}

CUIInformation::~CUIInformation() {
    Terminate();
}

bool CUIInformation::init(CUIDelegate* delegate) {
    mDelegate = delegate;
    mDialog = CUICommonDialog::Create(kDialogType, "CUIInformation");
    if (mDialog == nullptr) return false;
    CAppModalUIManager::mpInstance->show(mDialog, true, true);
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, "");
    mDialog->SetLabelText(CAppModalUI2::kLabel1, "");
    mDialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_OK);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CUIInformation::CallbackReleaseButton_Ok));
    return true;
}

void CUIInformation::SetInformationText(const char* text) {
    if (mDialog != nullptr) mDialog->SetLabelText(CAppModalUI2::kLabel1, text != nullptr ? text : "");
}

void CUIInformation::SetEnabled(bool enabled) {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (mDialog != nullptr && dialogs != nullptr) dialogs->show(mDialog, enabled, enabled);
}

bool CUIInformation::IsEnabled() const {
    return mDialog != nullptr && mDialog->IsShow();
}

void CUIInformation::CallbackReleaseButton_Ok(eng::Ref*) {
    // Without a delegate the press is ignored as a whole: no sound, and the dialog stays up.
    if (mDelegate == nullptr) return;
    CAppSound::PlaySE(kSoundSelect, false);
    // Hiding comes before the report, so a delegate that shows the notice again from within
    // callbackMenu is not undone afterwards.
    SetEnabled(false);
    mDelegate->callbackMenu(kWordComplete);
}

void CUIInformation::Terminate() {
    // Destroy clears the pointer, so the destructor's call after an explicit Terminate ends here.
    if (mDialog == nullptr) return;
    CUICommonDialog::Destroy(mDialog);
}
