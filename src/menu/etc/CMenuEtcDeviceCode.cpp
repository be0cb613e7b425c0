/*
 * Shows one of two dialogs, chosen by whether the player status holds a transfer code when the
 * page is made. The first fills in the player's id and the code, the second tells when the next
 * code can be issued. OK on either one pops the scene, and Terminate clears the code from the
 * status and closes the dialog.
 */
#include "menu/etc/CMenuEtcDeviceCode.h"

#include <cstdio>
#include <ctime>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/tUserStatus.h"
#include "engine/base/Log.h"
#include "engine/ui/UIText.h"

// Takes six integers in the order year, month, day, hour, minute, second. The last "%02d" is split
// over two literals that the compiler joins, so both halves must stay adjacent.
const char* const gDeviceChangeCode_IssueFailed_Text =
    "前回引き継ぎを行った時点から\nまだ30日間経過しておりません。\n「%04d年%02d月%02d日%02d時%02d分%"
    "02d秒」\nから発行可能です。";

namespace {

constexpr const char* kLogTag = "CMenuEtcDeviceCode";

}  // namespace

CMenuEtcDeviceCode::~CMenuEtcDeviceCode() {
    Terminate();
}

bool CMenuEtcDeviceCode::init() {
    if (!eng::Node::init()) return false;
    const tUserStatus* status = tUserStatus::Instance();
    // The choice rests on the stored code alone, so the server's reply must be in the status
    // before this scene is entered.
    if (status && status->IsExsitTransferCode()) {
        CreateModal_IssueSuccess();
    } else {
        CreateModal_IssueFailed();
    }
    return true;
}

void CMenuEtcDeviceCode::CreateModal_IssueSuccess() {
    mDialog = CAppModalUIManager::Open(kCodeDialog, kLogTag);
    if (!mDialog) return;
    // Connected before the labels are looked up, so OK still leaves the page when a label is
    // missing.
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuEtcDeviceCode::CallbackReleaseButton_OK));
    const tUserStatus* status = tUserStatus::Instance();
    auto* id = eng::ui::WidgetAs<eng::ui::LabelBMFont>(mDialog->GetWidgetByName("text_id"));
    auto* code = eng::ui::WidgetAs<eng::ui::LabelBMFont>(mDialog->GetWidgetByName("text_code"));
    if (!status || !id || !code) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "dialog %d lacks text_id or text_code", kCodeDialog);
        return;
    }
    id->setText(status->mId);
    code->setText(status->mTransferCode);
}

void CMenuEtcDeviceCode::CreateModal_IssueFailed() {
    mDialog = CAppModalUIManager::Open(kNotifyDialog, kLogTag);
    if (!mDialog) return;
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuEtcDeviceCode::CallbackReleaseButton_OK));
    mDialog->SetButtonText(CAppModalUI2::kButton1, kButtonOK);
    // The close button is switched off both as a button and for touches, which leaves OK as the
    // way out that this page connects.
    mDialog->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    mDialog->SetButtonTouchEnable(CAppModalUI2::kButtonClose, false);
    const tUserStatus* status = tUserStatus::Instance();
    mDialog->SetLabelText(CAppModalUI2::kLabel1,
                          IssueFailedText(status ? status->mTransferLimitTime : 0).c_str());
}

// tm_year counts from 1900 and tm_mon from 0, hence the corrections. With the device on UTC, 86400
// gives year 70 + 1900 = 1970, month 0 + 1 = 1 and day 2, at 00:00:00.
std::string CMenuEtcDeviceCode::IssueFailedText(uint32_t nextIssue) {
    const auto seconds = static_cast<time_t>(nextIssue);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[256];
    std::snprintf(text, sizeof text, gDeviceChangeCode_IssueFailed_Text, local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

void CMenuEtcDeviceCode::CallbackReleaseButton_OK(eng::Ref*) {
    CAppSound::PlaySE(kSoundOK, false);
    // The pop may drop the scene's reference to this node while its callback is still running; the
    // extra reference keeps it alive until the pop returns.
    retain();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    release();
}

void CMenuEtcDeviceCode::Terminate() {
    // The code lives no longer than its page.
    if (tUserStatus* status = tUserStatus::Instance()) status->mTransferCode.clear();
    CAppModalUIManager::Close(mDialog);
}
