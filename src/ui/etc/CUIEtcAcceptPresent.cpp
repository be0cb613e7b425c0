/*
 * Opens a one-button dialog that reports the present count held in the user data, so that count
 * must be set before create is called. The text is chosen once in init and does not follow later
 * changes. Pressing the button pops the scene, and the destructor closes the dialog through
 * Terminate.
 */
#include "ui/etc/CUIEtcAcceptPresent.h"

#include <cstdio>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "engine/base/Log.h"

CUIEtcAcceptPresent* CUIEtcAcceptPresent::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    auto* panel = new CUIEtcAcceptPresent();
    if (!panel->init(layer, delegate)) {
        // The destructor runs from here too, so Terminate must cope with a dialog that was never
        // made.
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

CUIEtcAcceptPresent::~CUIEtcAcceptPresent() {
    Terminate();
}

bool CUIEtcAcceptPresent::init(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    mDelegate = delegate;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (!dialogs) return false;
    mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                     CAppModalUI2::kZorderNormal, true, nullptr);
    if (!mDialog) {
        eng::LogError("CUIEtcAcceptPresent: dialog %d cannot be made", kDialogType);
        return false;
    }
    dialogs->show(mDialog, true, true);
    // With the close button off, button 1 is the dialog's one way out, and callbackOk handles it.
    mDialog->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, "");
    mDialog->SetButtonText(CAppModalUI2::kButton1, kButtonText);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CUIEtcAcceptPresent::callbackOk));
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    // Missing user data counts as 0, which leads to the same failure text as a receive that
    // brought nothing.
    const int received = user ? user->mPresentResultCount : 0;
    if (received > 0) {
        char text[96];
        // The count is above 0 here, so the cast for %u keeps its value. In UTF-8 the fixed text
        // takes 45 bytes and the number at most 10, which fits the 96 bytes with the ending null.
        std::snprintf(text, sizeof text, kAcceptText, static_cast<unsigned>(received));
        mDialog->SetLabelText(CAppModalUI2::kLabel1, text);
    } else {
        mDialog->SetLabelText(CAppModalUI2::kLabel1, kNotAcceptText);
    }
    return true;
}

void CUIEtcAcceptPresent::Terminate() {
    CAppModalUIManager::Close(mDialog);
}

void CUIEtcAcceptPresent::callbackOk(eng::Ref* sender) {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    CAppSound::PlaySE(kSoundOk, false);
}
