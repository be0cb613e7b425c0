/*
 * Shows the player how a friend step ended, in a modal with a single OK button. create runs
 * Initialize, which makes and shows the modal through CAppModalUIManager, reads the response
 * status from tFriendListData and has ResultText turn it into the message. The status is read
 * once, so it must be stored before the dialog is created. OK pops the scene; the destructor
 * closes the modal through Terminate.
 */
#include "menu/etc/CMenuEtcFriendDialog.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/tFriendListData.h"
#include "engine/base/Log.h"

namespace {
constexpr const char* kLogTag = "CMenuEtcFriendDialog";
// Indexed by eKind, so the order must stay delete, approve, refuse, request: kind 2 reads
// "承認リストから削除しました。".
constexpr const char* kSuccess[] = {"フレンドから削除しました。", "フレンド登録しました。",
                                    "承認リストから削除しました。", "フレンド申請を行いました。"};
// Codes 2 to 9.
constexpr const char* kRefusal[] = {"フレンド上限です。",
                                    "すでにフレンドです。",
                                    "フレンドではありません。",
                                    "すでに申請済みです。",
                                    "申請が見つかりません。",
                                    "時間をおいて再度お試しください。",
                                    "相手がフレンド上限に達しています。",
                                    "相手の申請受付枠がすべて埋まっています。"};
// These bounds must change together with kRefusal. ResultText indexes it with code -
// kFirstRefusal, so code 2 reads entry 0 and code 9 reads entry 7, the last.
constexpr int32_t kFirstRefusal = 2;
constexpr int32_t kLastRefusal = 9;
}  // namespace

const char* CMenuEtcFriendDialog::ResultText(int32_t code, int32_t kind) {
    if (code == 1) {
        if (kind >= CFriendDialogInfo::kDelete && kind <= CFriendDialogInfo::kRequest) return kSuccess[kind];
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "success of unknown kind %d", static_cast<int>(kind));
        return "";
    }
    if (code >= kFirstRefusal && code <= kLastRefusal) return kRefusal[code - kFirstRefusal];
    eng::LogTagged(eng::LogLevel::Warning, kLogTag, "unknown friend result code %d", static_cast<int>(code));
    return "";
}

CMenuEtcFriendDialog* CMenuEtcFriendDialog::create(CFriendDialogInfo* data) {
    auto* dialog = new CMenuEtcFriendDialog();
    // Failure drops the object's first reference, which destroys it; success leaves that reference
    // to the autorelease pool, so a caller that keeps the dialog must retain it.
    if (!dialog->Initialize(data)) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

CMenuEtcFriendDialog::~CMenuEtcFriendDialog() {
    Terminate();
}

bool CMenuEtcFriendDialog::Initialize(CFriendDialogInfo* data) {
    if (!eng::Node::init()) return false;
    // Kept, not retained: the scene holds it.
    mData = data;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (!dialogs) return false;
    mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                     CAppModalUI2::kZorderNormal, true, nullptr);
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "dialog %d cannot be made", kDialogType);
        return false;
    }
    dialogs->show(mDialog, true, true);
    mDialog->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, "");
    mDialog->SetButtonText(CAppModalUI2::kButton1, "OK");
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuEtcFriendDialog::callbackOk));
    const tFriendListData* friends = tFriendListData::Instance();
    // Missing friend data gives code 0, which ResultText logs as unknown and answers with an empty
    // text.
    const int32_t code = friends ? friends->mResponseStatus : 0;
    if (!data) eng::LogTagged(eng::LogLevel::Warning, kLogTag, "made without its kind");
    mDialog->SetLabelText(CAppModalUI2::kLabel1, data ? ResultText(code, data->mKind) : "");
    return true;
}

void CMenuEtcFriendDialog::Terminate() {
    CAppModalUIManager::Close(mDialog);
}

void CMenuEtcFriendDialog::callbackOk(eng::Ref* sender) {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    CAppSound::PlaySE(kSoundOk, false);
}
