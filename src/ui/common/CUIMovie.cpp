/*
 * Shows a modal dialog with three buttons and reports the pressed one to the delegate as a word.
 * init fills mButtons through BindRelease, and CallbackRelease finds the sender there to pick the
 * word at the same index. A press leaves the dialog open; Terminate destroys it.
 */
#include "ui/common/CUIMovie.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "engine/ui/Widget.h"
#include "ui/CUIDelegate.h"
#include "ui/common/CUICommonDialog.h"

// Index 0 must stay the close button, because KeyBackClicked sends word 0.
const char* const CUIMovie::mpButtonNames[kButtonNum] = {"button_close", "button_1", "button_2"};
const char* const CUIMovie::kButtonWords[kButtonNum] = {"CLOSE", "lobi", "youtube"};

CUIMovie* CUIMovie::create(CUIDelegate* delegate) {
    return eng::MakeInitialized<CUIMovie>([delegate](CUIMovie* panel) { return panel->init(delegate); });
}

CUIMovie::~CUIMovie() {
    Terminate();
}

bool CUIMovie::init(CUIDelegate* delegate) {
    mDelegate = delegate;
    mDialog = CUICommonDialog::Create(kDialogType, "CUIMovie");
    if (mDialog == nullptr) return false;
    CAppModalUIManager::mpInstance->show(mDialog, true, true);
    CUICommonDialog::BindRelease(mDialog, mpButtonNames, kButtonNum, mButtons, this,
                                 eng::CallFuncOSelector(&CUIMovie::CallbackRelease), "CUIMovie");
    return true;
}

void CUIMovie::KeyBackClicked() {
    if (mDelegate != nullptr) mDelegate->callbackMenu(kButtonWords[0]);
}

void CUIMovie::CallbackRelease(eng::Ref* sender) {
    // A missing button leaves a null in mButtons, which a null sender would match in the loop
    // below.
    if (mDelegate == nullptr || sender == nullptr) return;
    for (int i = 0; i < kButtonNum; ++i) {
        if (sender == mButtons[i]) {
            mDelegate->callbackMenu(kButtonWords[i]);
            return;
        }
    }
}

void CUIMovie::Terminate() {
    if (mDialog == nullptr) return;
    CUICommonDialog::Destroy(mDialog);
    for (eng::ui::Widget*& button : mButtons) button = nullptr;
}
