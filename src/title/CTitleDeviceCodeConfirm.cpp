/*
 * Asks for confirmation before a transfer, in a dialog that names the account to be played. init()
 * fills the name from tUserStatus into the text and wires two buttons. OK changes to the transfer
 * scene, while Cancel wipes the input and pops back. Terminate() destroys the dialog and is also
 * run by the destructor.
 */
#include "title/CTitleDeviceCodeConfirm.h"

#include <string>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "app/CommonText.h"
#include "data/tUserStatus.h"
#include "engine/base/Log.h"
#include "title/CTitleDeviceCodeInput.h"

// Must contain "%s": init() looks it up without checking, and std::string::replace throws
// out_of_range when the search finds nothing.
const char* const gDeviceChangeCode_Confirm_Text = "「%s」\nでゲームを開始します。";

namespace {

constexpr const char* kLogTag = "CTitleDeviceCodeConfirm";
constexpr const char* kNamePlace = "%s";

}  // namespace

CTitleDeviceCodeConfirm::~CTitleDeviceCodeConfirm() {
    Terminate();
}

bool CTitleDeviceCodeConfirm::init() {
    if (!eng::Node::init()) return false;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, true, nullptr);
    }
    // One test for both a missing manager and a failed creation; past it, dialogs can be used
    // without a check.
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the confirmation dialog could not be made");
        return false;
    }
    dialogs->show(mDialog, true, true);
    // The name is the server's text: put in place, never read as a format.
    std::string text = gDeviceChangeCode_Confirm_Text;
    const tUserStatus* status = tUserStatus::Instance();
    // Only the two characters of the placeholder are replaced, so the name ABC gives 「ABC」
    // followed by the rest, and a percent sign inside a name stays as it is. Without a user status
    // the brackets stay empty.
    text.replace(text.find(kNamePlace), std::char_traits<char>::length(kNamePlace),
                 status ? status->mTransferName : std::string());
    mDialog->SetLabelText(CAppModalUI2::kLabel1, text.c_str());
    mDialog->SetButtonText(CAppModalUI2::kButton1, "OK");
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CTitleDeviceCodeConfirm::CallbackReleaseButton_OK));
    mDialog->SetButtonText(CAppModalUI2::kButton2, gCommonText_Cancel);
    mDialog->SetReleaseDelegate(
        CAppModalUI2::kButton2, this,
        eng::CallFuncOSelector(&CTitleDeviceCodeConfirm::CallbackReleaseButton_Cancel));
    return true;
}

void CTitleDeviceCodeConfirm::CallbackReleaseButton_OK(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundOK, false);
    // The change takes this node down with its scene.
    retain();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kTransferScene, nullptr, false);
    release();
}

void CTitleDeviceCodeConfirm::CallbackReleaseButton_Cancel(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundCancel, false);
    // Done before the pop, while this node's scene is still current; the OK path does not make
    // this call.
    CTitleDeviceCodeInput::WipeTransferInput();
    // Keeps the node alive through the pop, which may drop the last other reference to it.
    retain();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    release();
}

void CTitleDeviceCodeConfirm::Terminate() {
    if (mDialog) {
        // If the manager is already gone, the dialog pointer is just forgotten.
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
        mDialog = nullptr;
    }
}
