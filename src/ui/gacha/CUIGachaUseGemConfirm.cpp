/*
 * Shows the gem draw's price in a modal dialog and routes the yes to either the draw or the
 * shortage scene. create runs Initialize, which obtains the dialog from the modal UI manager and
 * ties both buttons to one handler; SetItemNum then stores the item and amount that the message
 * shows and that IsHaveItem compares when yes is tapped. The dialog belongs to the manager and is
 * held here as a raw pointer, so the methods test it for null and Terminate hands it back.
 */
#include "ui/gacha/CUIGachaUseGemConfirm.h"

#include <cstdio>
#include <cstring>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tItemParam.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "ui/CUIDelegate.h"

CUIGachaUseGemConfirm* CUIGachaUseGemConfirm::create(CUIDelegate* delegate, unsigned amount) {
    return eng::MakeInitialized<CUIGachaUseGemConfirm>(
        [&](CUIGachaUseGemConfirm* confirm) { return confirm->Initialize(delegate, amount); });
}

CUIGachaUseGemConfirm::~CUIGachaUseGemConfirm() {
    Terminate();
}

bool CUIGachaUseGemConfirm::Initialize(CUIDelegate* delegate, unsigned amount) {
    mDelegate = delegate;
    mAmount = amount;
    // Without a manager mDialog stays null, which the test below treats the same as a failed
    // creation.
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, false, nullptr);
    }
    if (!mDialog) {
        eng::LogError("CUIGachaUseGemConfirm: the confirm dialog could not be made");
        return false;
    }
    for (const char* name : kButtonNames)
        mDialog->SetReleaseDelegate(name, this,
                                    eng::CallFuncOSelector(&CUIGachaUseGemConfirm::CallbackReleaseButton));
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, kTitle);
    mDialog->SetButtonText(CAppModalUI2::kButton1, kYes);
    mDialog->SetIconTextrue(CAppModalUI2::kTextureSmenu00);
    return true;
}

// Clearing the pointer makes a repeated call return at once, so the destructor may follow an
// explicit Terminate. If the manager is already gone, the dialog is merely forgotten.
void CUIGachaUseGemConfirm::Terminate() {
    if (!mDialog) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    mDialog = nullptr;
}

void CUIGachaUseGemConfirm::SetItemNum(const tItemParam* item, unsigned amount, unsigned scratches) {
    // Stored before the dialog test, because IsHaveItem works from these two members and not from
    // the text.
    mItem = item;
    mAmount = amount;
    if (!mDialog) return;
    // Sheet items are counted with a different Japanese counter word, so they take their own
    // format, and the second label is hidden for them.
    const bool sheet = item && item->IsSheetItem();
    mDialog->SetLabelVisible(CAppModalUI2::kLabel2, !sheet);
    char text[256];
    // A missing item or name prints as an empty string, since a null must not reach %s. An amount
    // of 5 and 1 scratch fill the two numbers in that order.
    std::snprintf(text, sizeof text, sheet ? kTextBySheet : kText, item && item->Name() ? item->Name() : "",
                  static_cast<int>(amount), static_cast<int>(scratches));
    mDialog->SetLabelText(CAppModalUI2::kLabel1, text);
}

bool CUIGachaUseGemConfirm::IsHaveItem() const {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    if (!user || !mItem || !mItem->Id()) return false;
    const char* id = mItem->Id();
    // Both gem ids read the one gem total; other ids are looked up in the item list. The
    // comparison is made in long long so that a large unsigned amount cannot turn negative:
    // holding 5 against 5 passes, 4 against 5 fails.
    const long long held =
        std::strcmp(id, tUserItem::kGemId) == 0 || std::strcmp(id, tUserItem::kBonusGemId) == 0
            ? user->GetGem()
            : user->mItem.ItemNum(id);
    return held >= static_cast<long long>(mAmount);
}

void CUIGachaUseGemConfirm::CallbackReleaseButton(eng::Ref* sender) {
    if (!mDialog || !sender) return;
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    // Buttons are told apart by comparing pointers with the dialog's own instances, so a sender
    // from elsewhere falls through both tests and does nothing.
    if (button && button == mDialog->GetButtonInstance(CAppModalUI2::kButtonClose)) {
        CAppSound::PlaySE(kSoundCancel, false);
        SetEnabled(false);
        return;
    }
    if (!button || button != mDialog->GetButtonInstance(CAppModalUI2::kButton1)) return;
    CAppSound::PlaySE(kSoundOk, false);
    if (IsHaveItem()) {
        if (mDelegate) mDelegate->callbackMenu("OK");
        return;
    }
    // The delegate hears of the shortage before the scene is requested. The line after it uses no
    // member, so it does not depend on what the delegate did with this confirm.
    if (mDelegate) mDelegate->callbackMenu("push_gem_shop");
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kShortageScene, nullptr, true);
}

bool CUIGachaUseGemConfirm::KeyBackClicked() {
    if (!IsEnabled()) return false;
    CAppSound::PlaySE(kSoundCancel, false);
    SetEnabled(false);
    return true;
}

void CUIGachaUseGemConfirm::SetEnabled(bool enabled) {
    if (mDialog && CAppModalUIManager::mpInstance)
        CAppModalUIManager::mpInstance->show(mDialog, enabled, enabled);
}

bool CUIGachaUseGemConfirm::IsEnabled() const {
    return mDialog && mDialog->IsShow();
}
