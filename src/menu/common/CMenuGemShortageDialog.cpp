/*
 * Shows a notice with the number of gems held and a button that pushes the gem shop scene over it.
 * init remembers the gem count, and ReInitialize compares it with the current one to choose
 * between leaving and showing the notice again. The close button and the back key end in the same
 * pop through Leave.
 */
#include "menu/common/CMenuGemShortageDialog.h"

#include <cstdio>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "engine/base/Log.h"
#include "ui/CDialogTexts.h"

namespace {

// Without user data the count is 0, in the message as well as in the comparison of ReInitialize.
int32_t GemsNow() {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    return user != nullptr ? user->GetGem() : 0;
}

}  // namespace

CMenuGemShortageDialog::~CMenuGemShortageDialog() {
    Terminate();
}

bool CMenuGemShortageDialog::init() {
    if (!eng::Node::init()) return false;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs != nullptr) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, true, nullptr);
    }
    // Taken before the dialog check, so that ReInitialize has a count to compare with even when
    // the dialog could not be made.
    mGemCount = GemsNow();
    if (mDialog == nullptr) {
        eng::LogError("CMenuGemShortageDialog: the dialog could not be made");
        return true;
    }
    dialogs->show(mDialog, true, true);
    mDialog->SetIconTextrue(CAppModalUI2::kTextureSmenu00);
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, gCommonGemBuyDialog_Title);
    char message[256];
    // The text is a format that must take exactly one int, which is why the count is cast. A
    // result longer than 255 characters is cut, not overrun.
    std::snprintf(message, sizeof message, gCommonGemBuyDialog_Text, static_cast<int>(mGemCount));
    mDialog->SetLabelText(CAppModalUI2::kLabel1, message);
    // The layout's second line has no use here.
    mDialog->SetLabelText(CAppModalUI2::kLabel2, "");
    mDialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_Buy);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                eng::CallFuncOSelector(&CMenuGemShortageDialog::CallbackReleaseButton_Close));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuGemShortageDialog::CallbackReleaseButton_Buy));
    return true;
}

void CMenuGemShortageDialog::ReInitialize() {
    // If the notice opened with 3 gems and 53 are held now, the scene leaves; with 3 still held,
    // the notice returns. Any difference counts, a lower number too.
    if (GemsNow() != mGemCount) {
        Leave();
        return;
    }
    Show();
}

void CMenuGemShortageDialog::KeyBackClicked() {
    CAppSound::PlaySE(kSoundCancel, false);
    Leave();
}

void CMenuGemShortageDialog::CallbackReleaseButton_Close(eng::Ref*) {
    Leave();
}

void CMenuGemShortageDialog::Show() {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (mDialog != nullptr && dialogs != nullptr) dialogs->show(mDialog, true, true);
}

// This scene stays on the stack below the shop with its dialog and mGemCount kept, ready for
// ReInitialize.
void CMenuGemShortageDialog::CallbackReleaseButton_Buy(eng::Ref*) {
    Show();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kShopScene, nullptr, true);
}

void CMenuGemShortageDialog::Leave() {
    // The pop terminates this node.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CMenuGemShortageDialog::Terminate() {
    if (mDialog == nullptr) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    mDialog = nullptr;
}
