/*
 * Shows the medal trade confirmation and turns its two buttons into command words for the
 * delegate. After init the main label is empty, so the owner supplies the trade's wording through
 * SetConfirmText. A press hides the dialog but doesn't destroy it, so SetEnabled can show it again
 * until Terminate.
 */
#include "ui/duel/CUIConfirmMedalTrade.h"

#include <string_view>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "engine/ui/UIControls.h"
#include "ui/CUIDelegate.h"
#include "ui/common/CUICommonDialog.h"

CUIConfirmMedalTrade* CUIConfirmMedalTrade::create(CUIDelegate* delegate) {
    return eng::MakeInitialized<CUIConfirmMedalTrade>(
        [delegate](CUIConfirmMedalTrade* panel) { return panel->init(delegate); });
}

CUIConfirmMedalTrade::~CUIConfirmMedalTrade() {
    Terminate();
}

bool CUIConfirmMedalTrade::init(CUIDelegate* delegate) {
    mDelegate = delegate;
    mDialog = CUICommonDialog::Create(kDialogType, "CUIConfirmMedalTrade");
    if (mDialog == nullptr) return false;
    CAppModalUIManager::mpInstance->show(mDialog, true, true);
    eng::ui::Widget* buttons[2] = {};
    // Both buttons share one handler, which tells them apart by widget name.
    CUICommonDialog::BindRelease(mDialog, kButtonNames, 2, buttons, this,
                                 eng::CallFuncOSelector(&CUIConfirmMedalTrade::CallbackReleaseButton),
                                 "CUIConfirmMedalTrade");
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, kTitle);
    mDialog->SetButtonText(CAppModalUI2::kButton1, kButtonText);
    mDialog->SetIconTextrue(CAppModalUI2::kTextureIt020);
    mDialog->SetLabelText(CAppModalUI2::kLabel1, "");
    return true;
}

void CUIConfirmMedalTrade::SetConfirmText(const char* text) {
    if (text == nullptr || mDialog == nullptr) return;
    // The whole text goes into the first label, so the second is hidden to keep the layout's own
    // text from showing beside it.
    mDialog->SetLabelVisible(CAppModalUI2::kLabel2, false);
    mDialog->SetLabelText(CAppModalUI2::kLabel1, text);
}

void CUIConfirmMedalTrade::SetEnabled(bool enabled) {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (mDialog != nullptr && dialogs != nullptr) dialogs->show(mDialog, enabled, enabled);
}

bool CUIConfirmMedalTrade::IsEnabled() const {
    // Without a dialog this reads as disabled.
    return mDialog != nullptr && mDialog->IsShow();
}

void CUIConfirmMedalTrade::CallbackReleaseButton(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    // Without a delegate the press is ignored altogether: no sound, and the dialog stays up.
    if (button == nullptr || mDelegate == nullptr) return;
    const std::string_view name = button->getName();
    // The order of kButtonNames matters: index 0 is the close button and index 1 the confirm
    // button. Another name does nothing.
    if (name == kButtonNames[0]) {
        CAppSound::PlaySE(kSoundCancel, false);
        // Hidden before the report, so the delegate already finds IsEnabled reflecting the closed
        // state when it handles the word.
        SetEnabled(false);
        mDelegate->callbackMenu(kWordClose);
    } else if (name == kButtonNames[1]) {
        CAppSound::PlaySE(kSoundSelect, false);
        SetEnabled(false);
        mDelegate->callbackMenu(kWordOk);
    }
}

void CUIConfirmMedalTrade::Terminate() {
    if (mDialog == nullptr) return;
    CUICommonDialog::Destroy(mDialog);
}
