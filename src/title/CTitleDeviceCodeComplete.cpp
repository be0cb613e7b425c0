/*
 * Shows a one-button completion dialog for as long as this node lives: init() creates and wires
 * it, OK pops the scene, and Terminate() destroys it, called from the destructor at the latest.
 */
#include "title/CTitleDeviceCodeComplete.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "engine/base/Log.h"

const char* const gDeviceChangeCode_Complete_Text = "機種変更を行いました";

CTitleDeviceCodeComplete::~CTitleDeviceCodeComplete() {
    Terminate();
}

bool CTitleDeviceCodeComplete::init() {
    if (!eng::Node::init()) return false;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, true, nullptr);
    }
    // Covers a missing manager as well as a failed creation, so dialogs is known to be non-null
    // below.
    if (!mDialog) {
        eng::LogError("CTitleDeviceCodeComplete: the completion dialog could not be made");
        return false;
    }
    dialogs->show(mDialog, true, true);
    mDialog->SetLabelText(CAppModalUI2::kLabel1, gDeviceChangeCode_Complete_Text);
    mDialog->SetButtonText(CAppModalUI2::kButton1, "OK");
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CTitleDeviceCodeComplete::CallbackReleaseButton_OK));
    return true;
}

void CTitleDeviceCodeComplete::CallbackReleaseButton_OK(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundOK, false);
    // The pop can release this node while its own callback is still running; the extra reference
    // holds it until the function is done.
    retain();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    release();
}

void CTitleDeviceCodeComplete::Terminate() {
    if (mDialog) {
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
        // Makes a second call harmless, as when Terminate() runs before the destructor calls it
        // again.
        mDialog = nullptr;
    }
}
