/*
 * Asks the player to confirm spending gems and reports the answer to a delegate as a command word.
 * The kind given to init picks the texts, and the price is both shown and kept for the check made
 * when the confirm button is released. Neither button closes the dialog or deducts gems: the owner
 * does the follow-up and ends the dialog with Terminate.
 */
#include "ui/common/CUIUseGemConfirmDialog.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "app/CommonText.h"
#include "data/CUserData.h"
#include "engine/base/Log.h"
#include "ui/CDialogTexts.h"
#include "ui/CUIDelegate.h"

namespace {

// The message is a printf format that receives the gem price; the title and button text are used
// as they are.
struct tKindTexts {
    const char* title;
    const char* button;
    const char* message;
};

// Text beyond 511 bytes is cut, and the buffer stays terminated.
std::string FormatCount(const char* format, uint32_t count) {
    char text[512];
    std::snprintf(text, sizeof text, format, static_cast<int>(count));
    return text;
}

}  // namespace

CUIUseGemConfirmDialog* CUIUseGemConfirmDialog::create(CUIDelegate* delegate, const tInitData& data) {
    return eng::MakeInitialized<CUIUseGemConfirmDialog>(
        [&](CUIUseGemConfirmDialog* panel) { return panel->init(delegate, data); });
}

CUIUseGemConfirmDialog::~CUIUseGemConfirmDialog() {
    Terminate();
}

bool CUIUseGemConfirmDialog::init(CUIDelegate* delegate, const tInitData& data) {
    mDelegate = delegate;
    mGemPrice = data.mGemPrice;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs != nullptr) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, true, nullptr);
    }
    // Catches both a missing manager and a failed creation. Past this point `dialogs` can't be
    // null, because mDialog is only set through it.
    if (mDialog == nullptr) {
        eng::LogError("CUIUseGemConfirmDialog: the confirmation dialog could not be made");
        return false;
    }
    dialogs->show(mDialog, true, true);
    // Rows are indexed by eKind, so their order must follow it: 0 ship parts, 1 stamina, 2 battle
    // points. The battle point row reuses the stamina button text.
    static const tKindTexts kTexts[] = {
        {gUseGemConfirm_ShipParts_Title, gUseGemConfirm_ShipParts_Button, gUseGemConfirm_ShipParts_Text},
        {gUseGemConfirm_StaminaRecovery_Title, gUseGemConfirm_StaminaRecovery_Button,
         gUseGemConfirm_StaminaRecovery_Text},
        {gDuel_BpRecovery_Title, gUseGemConfirm_StaminaRecovery_Button, gDuel_BpRecovery_Text},
    };
    // The kind is signed, so both ends are checked. A kind of 3 is only logged: the dialog still
    // opens and its buttons are still bound below.
    if (data.mKind >= 0 && data.mKind < static_cast<int32_t>(std::size(kTexts))) {
        const tKindTexts& texts = kTexts[data.mKind];
        mDialog->SetLabelText(CAppModalUI2::kLabelTitle, texts.title);
        mDialog->SetButtonText(CAppModalUI2::kButton1, texts.button);
        mDialog->SetLabelText(CAppModalUI2::kLabel1, FormatCount(texts.message, mGemPrice).c_str());
    } else {
        eng::LogError("CUIUseGemConfirmDialog: unknown kind %d keeps the layout's texts", data.mKind);
    }
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                eng::CallFuncOSelector(&CUIUseGemConfirmDialog::CallbackReleaseButton_Close));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CUIUseGemConfirmDialog::CallbackReleaseButton_1));
    return true;
}

void CUIUseGemConfirmDialog::Terminate() {
    if (mDialog == nullptr) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    // Clearing the pointer is what makes the destructor's call harmless after the owner's own.
    mDialog = nullptr;
}

void CUIUseGemConfirmDialog::CallbackReleaseButton_Close(eng::Ref*) {
    CAppSound::PlaySE(kSoundCancel, false);
    if (mDelegate != nullptr) mDelegate->callbackMenu(kWordClose);
}

void CUIUseGemConfirmDialog::CallbackReleaseButton_1(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    if (mDelegate == nullptr) return;
    // Gems are read at the moment of the press, not when the dialog opened, so a balance that
    // changed meanwhile counts. Missing user data counts as 0 gems.
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    const long long gems = user != nullptr ? user->GetGem() : 0;
    // Both sides are compared as 64-bit values, so a large unsigned price can't turn negative.
    // With a price of 50, 49 gems open the shortage dialog and return without reporting; 50 go on
    // to the delegate.
    if (gems < static_cast<long long>(mGemPrice)) {
        if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kShortageScene, nullptr, true);
        return;
    }
    mDelegate->callbackMenu(kWordUseGemOk);
}
