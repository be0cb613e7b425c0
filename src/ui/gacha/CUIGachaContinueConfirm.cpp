/*
 * Builds a yes/no dialog around a gem price and settles the answer against the player's gem count.
 * Initialize wires three buttons to one callback and fills in the texts; the callback then tells
 * them apart by comparing the sender with the dialog's button instances. Close and no both hide
 * the dialog, while yes leaves it showing and passes the outcome to the delegate.
 */
#include "ui/gacha/CUIGachaContinueConfirm.h"

#include <cstdio>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "ui/CUIDelegate.h"

CUIGachaContinueConfirm* CUIGachaContinueConfirm::create(CUIDelegate* delegate, unsigned price) {
    return eng::MakeInitialized<CUIGachaContinueConfirm>(
        [&](CUIGachaContinueConfirm* panel) { return panel->Initialize(delegate, price); });
}

CUIGachaContinueConfirm::~CUIGachaContinueConfirm() {
    Terminate();
}

bool CUIGachaContinueConfirm::Initialize(CUIDelegate* delegate, unsigned price) {
    mDelegate = delegate;
    mPrice = price;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, false, nullptr);
    }
    if (!mDialog) {
        eng::LogError("CUIGachaContinueConfirm: the continue dialog could not be made");
        return false;
    }
    for (CAppModalUI2::eButtonKind kind :
         {CAppModalUI2::kButtonClose, CAppModalUI2::kButton2, CAppModalUI2::kButton1})
        mDialog->SetReleaseDelegate(kind, this,
                                    eng::CallFuncOSelector(&CUIGachaContinueConfirm::CallbackReleaseButton));
    char text[256];
    // The price replaces the %d in the text; snprintf cuts anything that would overrun the buffer.
    std::snprintf(text, sizeof text, kText, static_cast<int>(price));
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, kTitle);
    mDialog->SetLabelText(CAppModalUI2::kLabel1, text);
    mDialog->SetButtonText(CAppModalUI2::kButton1, kYes);
    mDialog->SetButtonText(CAppModalUI2::kButton2, kNo);
    return true;
}

// The dialog calls back into this object, so it has to be destroyed along with it; the destructor
// relies on this.
void CUIGachaContinueConfirm::Terminate() {
    if (!mDialog) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    mDialog = nullptr;
}

void CUIGachaContinueConfirm::SetEnabled(bool enabled) {
    if (mDialog && CAppModalUIManager::mpInstance)
        CAppModalUIManager::mpInstance->show(mDialog, enabled, enabled);
}

bool CUIGachaContinueConfirm::IsEnabled() const {
    return mDialog && mDialog->IsShow();
}

void CUIGachaContinueConfirm::CallbackReleaseButton(eng::Ref* sender) {
    if (!mDialog || !sender) return;
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (button == mDialog->GetButtonInstance(CAppModalUI2::kButtonClose) ||
        button == mDialog->GetButtonInstance(CAppModalUI2::kButton2)) {
        CAppSound::PlaySE(kSoundCancel, false);
        SetEnabled(false);
        return;
    }
    if (!button || button != mDialog->GetButtonInstance(CAppModalUI2::kButton1)) return;
    CAppSound::PlaySE(kSoundOk, false);
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    // Missing user data counts as zero gems, so any price above zero then leads to the shortage
    // branch.
    const long long gems = user ? user->GetGem() : 0;
    // An exact match is enough: with a price of 50, 50 gems report continue_ok and 49 go on to the
    // shortage dialog. No gems are deducted here.
    if (gems >= static_cast<long long>(mPrice)) {
        if (mDelegate) mDelegate->callbackMenu("continue_ok");
        return;
    }
    // The delegate hears of the shortage before the shortage scene is requested.
    if (mDelegate) mDelegate->callbackMenu("push_gem_shop");
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kShortageScene, nullptr, true);
}
