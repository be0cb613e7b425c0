/*
 * Makes the friend detail dialogs in two steps: create constructs the panel, then Build opens the
 * dialog and fills it from the record using the base class's helpers. The owner attaches handlers
 * and captions afterwards, since create sets none. The shared class holds the dialog pointer, and
 * the derived classes reach it through GetDialog and differ in their layout and in which buttons
 * they let the owner wire.
 */
#include "ui/etc/CUIEtcFriendDetail.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "data/tFriendListData.h"
#include "engine/base/Log.h"

namespace {
constexpr const char* kLogTag = "CUIEtcFriendDetail";

// Keeps the close button out of the two-button setters; its handler is set through
// setCloseDelegate. It also guards the casts from int to eButtonKind below.
bool IsActionButton(int button) {
    return button == CAppModalUI2::kButton1 || button == CAppModalUI2::kButton2;
}

}  // namespace

CUIEtcFriendDetailDialog::~CUIEtcFriendDetailDialog() {
    Terminate();
}

bool CUIEtcFriendDetailDialog::Build(int type, const tFriendListOne& record, eng::FiniteTimeAction* follow) {
    // The result is stored before the test, so after a failure mDialog is null and the setters do
    // nothing.
    mDialog = CAppModalUIManager::Open(type, kLogTag, CAppModalUI2::kZorderNormal, false, follow);
    if (!mDialog) return false;
    ShowFriend(mDialog, record);
    setLonginTime(mDialog->GetWidgetByName(kLoginName), record.mLoginElapsed);
    return true;
}

void CUIEtcFriendDetailDialog::setCloseDelegate(eng::Ref* target, eng::SEL_CallFuncO handler) {
    if (mDialog) mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, target, handler);
}

void CUIEtcFriendDetailDialog::setButtonState(eButtonState state, bool flag) {
    // An enum parameter can still carry another number through a cast, so both valid values are
    // tested by name.
    if (!mDialog || (state != kButtonStateDisable && state != kButtonStateEnable)) return;
    const bool on = state == kButtonStateEnable;
    // Brightness and touch move together, so the button's look tells whether it responds. Button 2
    // of the two-button dialog is not affected.
    mDialog->SetButtonBright(CAppModalUI2::kButton1, on);
    mDialog->SetButtonTouchEnable(CAppModalUI2::kButton1, on);
}

bool CUIEtcFriendDetailDialog::getButtonState() const {
    return mDialog && mDialog->IsButtonActive(CAppModalUI2::kButton1);
}

void CUIEtcFriendDetailDialog::Terminate() {
    CAppModalUIManager::Close(mDialog);
}

CUIEtcFriendDetail* CUIEtcFriendDetail::create(const tFriendListOne& record, eng::FiniteTimeAction* follow) {
    auto* panel = new CUIEtcFriendDetail();
    // Build runs only if the node's own init succeeded. On failure the release drops the reference
    // from new, and the destructor runs Terminate on whatever was made.
    if (!panel->init() || !panel->Build(kDialogType, record, follow)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

void CUIEtcFriendDetail::setButtonDelegate(eng::Ref* target, eng::SEL_CallFuncO handler) {
    if (GetDialog()) GetDialog()->SetReleaseDelegate(CAppModalUI2::kButton1, target, handler);
}

void CUIEtcFriendDetail::setButtonText(const char* text) {
    if (GetDialog()) GetDialog()->SetButtonText(CAppModalUI2::kButton1, text);
}

CUIEtcFriendDetailButton2* CUIEtcFriendDetailButton2::create(const tFriendListOne& record,
                                                             eng::FiniteTimeAction* follow) {
    auto* panel = new CUIEtcFriendDetailButton2();
    if (!panel->init() || !panel->Build(kDialogType, record, follow)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

void CUIEtcFriendDetailButton2::setButtonDelegate(int button, eng::Ref* target, eng::SEL_CallFuncO handler) {
    // A button kind other than the two action buttons is dropped silently, so a wrong argument
    // leaves the dialog unchanged.
    if (!GetDialog() || !IsActionButton(button)) return;
    GetDialog()->SetReleaseDelegate(static_cast<CAppModalUI2::eButtonKind>(button), target, handler);
}

void CUIEtcFriendDetailButton2::setButtonText(int button, const char* text) {
    if (!GetDialog() || !IsActionButton(button)) return;
    GetDialog()->SetButtonText(static_cast<CAppModalUI2::eButtonKind>(button), text);
}
