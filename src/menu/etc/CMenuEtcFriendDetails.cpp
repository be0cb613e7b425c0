// The pop-ups on one other player: the friend detail, the delete confirm, and the approve-or-refuse
// choice on the request's detail and on a dialog of its own.
#include <cstdio>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/tFriendListData.h"
#include "engine/base/Log.h"
#include "engine/ui/Widget.h"
#include "menu/etc/CMenuEtcFriendDelete.h"
#include "menu/etc/CMenuEtcFriendDetail.h"
#include "menu/etc/CMenuEtcFriendDetailButton2.h"
#include "menu/etc/CMenuEtcFriendDialog.h"
#include "menu/etc/CMenuEtcFriendPermission.h"
#include "network/tResponseData.h"
#include "ui/etc/CUIEtcFiendDetailBase.h"
#include "ui/etc/CUIEtcFriendDetail.h"

const char* const gEtcMenu_Friend_Delete = "%s\nをフレンドから削除します。";

namespace {

using DialogInfo = CMenuEtcFriendDialog::CFriendDialogInfo;

// CMenuEtcFriendDetail and CMenuEtcFriendDetailButton2 declare a constant of the same name, and
// inside their methods that one hides this one.
constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

CSceneManager* Scenes() {
    return CSceneManager::mpInstance;
}

// The parameter goes with the pop; the delete confirm uses it to hand the friend info back to the
// detail below.
void Pop(eng::Ref* param) {
    if (CSceneManager* scenes = Scenes()) scenes->_PopStable(param);
}

// The request of a kind about that player: the target id, then the request scene with the kind.
void SendAbout(const CFriendDetailInfo* data, int32_t kind, const char* scene) {
    // Written before the push, so the target is already in place when the request scene starts.
    if (tFriendListData* friends = tFriendListData::Instance(); friends && data)
        friends->mTargetUserId = data->mInfo.mUserId;
    if (CSceneManager* scenes = Scenes()) scenes->_State(scene, DialogInfo::create(kind), true);
}

// Takes the pointer by reference so that the caller's member becomes null. Terminate may therefore
// run twice, once from the owner and once from the destructor, without releasing the panel twice.
template <class Panel>
void ReleasePanel(Panel*& panel) {
    if (panel) panel->release();
    panel = nullptr;
}

// Approve or refuse the request of that player, from the request's detail or its own dialog.
void Answer(const CFriendDetailInfo* data, bool approve) {
    using Button2 = CMenuEtcFriendDetailButton2;
    // The kind and the scene must agree: the kind travels in the dialog info, while the scene name
    // selects which request scene is pushed.
    if (approve)
        SendAbout(data, DialogInfo::kApprove, Button2::kApproveScene);
    else
        SendAbout(data, DialogInfo::kRefuse, Button2::kRefuseScene);
    CAppSound::PlaySE(Button2::kSoundOk, false);
}

// Shared by the create methods of the four screens. Screen needs a default constructor and an
// Initialize that takes the friend info; what is the log tag. The result is autoreleased, so a
// caller that wants to keep it must retain it.
template <class Screen>
Screen* Make(CFriendDetailInfo* data, const char* what) {
    if (!data) {
        eng::LogTagged(eng::LogLevel::Error, what, "made without a friend");
        return nullptr;
    }
    auto* screen = new Screen();
    if (!screen->Initialize(data)) {
        // Drops the only reference of the new screen, and its destructor then runs Terminate,
        // which cleans up whatever Initialize had made before it failed.
        screen->release();
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

}  // namespace

// --- the friend detail

CMenuEtcFriendDetail* CMenuEtcFriendDetail::create(CFriendDetailInfo* data) {
    return Make<CMenuEtcFriendDetail>(data, "CMenuEtcFriendDetail");
}

CMenuEtcFriendDetail::~CMenuEtcFriendDetail() {
    Terminate();
}

bool CMenuEtcFriendDetail::Initialize(CFriendDetailInfo* data) {
    if (!eng::Node::init() || !data) return false;
    // Kept, not retained: the list that opened the detail holds it.
    mData = data;
    // The panel gets no delegate here; its presses arrive through the close and button callbacks
    // set below.
    mPanel = CUIEtcFriendDetail::create(data->mInfo, nullptr);
    if (!mPanel) return false;
    mPanel->retain();
    mPanel->setCloseDelegate(this, eng::CallFuncOSelector(&CMenuEtcFriendDetail::callbackClose));
    mPanel->setButtonDelegate(this, eng::CallFuncOSelector(&CMenuEtcFriendDetail::callbackDelete));
    mPanel->setButtonText(kButtonText);
    return true;
}

// The info is the object that callbackDelete passed to the confirm, with mDone set there after the
// server's reply. After a cancelled or refused deletion the flag is false and the detail stays
// open.
void CMenuEtcFriendDetail::ReInitialize(CFriendDetailInfo* info) {
    if (info && info->mDone) Pop(nullptr);
}

void CMenuEtcFriendDetail::KeyBackClicked() {
    callbackClose(nullptr);
}

// The sound comes after the pop, which may already have destroyed this screen, so nothing after
// the pop may touch a member. The other close callbacks follow the same order.
void CMenuEtcFriendDetail::callbackClose(eng::Ref* sender) {
    Pop(nullptr);
    CAppSound::PlaySE(kSoundCancel, false);
}

void CMenuEtcFriendDetail::callbackDelete(eng::Ref* sender) {
    // Passes the info itself and not a copy, because the confirm reports its outcome through mDone
    // in this same object.
    if (CSceneManager* scenes = Scenes()) scenes->_State(kDeleteScene, mData, true);
    CAppSound::PlaySE(kSoundSelect, false);
}

void CMenuEtcFriendDetail::Terminate() {
    ReleasePanel(mPanel);
}

// --- the delete confirm

CMenuEtcFriendDelete* CMenuEtcFriendDelete::create(CFriendDetailInfo* data) {
    return Make<CMenuEtcFriendDelete>(data, "CMenuEtcFriendDelete");
}

CMenuEtcFriendDelete::~CMenuEtcFriendDelete() {
    Terminate();
}

bool CMenuEtcFriendDelete::Initialize(CFriendDetailInfo* data) {
    if (!eng::Node::init() || !data) return false;
    // Borrowed without a retain: the info must outlive this screen, which hands it back when it
    // leaves.
    mData = data;
    mDialog = CAppModalUIManager::Open(kDialogType, "CMenuEtcFriendDelete");
    if (!mDialog) return false;
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, kTitle);
    char text[256];
    // The message is cut at 255 bytes plus the terminator, so a very long name shortens the text
    // and does not overrun the buffer.
    std::snprintf(text, sizeof text, gEtcMenu_Friend_Delete, data->mInfo.mName.c_str());
    mDialog->SetLabelText(CAppModalUI2::kLabel1, text);
    // The layout's second line and icon have no use here.
    mDialog->SetLabelText(CAppModalUI2::kLabel2, "");
    // The icon is hidden only if the dialog's layout has a widget of that name.
    if (eng::ui::Widget* icon = mDialog->GetWidgetByName(CUIEtcFiendDetailBase::kIconName))
        icon->setVisible(false);
    mDialog->SetButtonText(CAppModalUI2::kButton1, kButtonText);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuEtcFriendDelete::callbackDelete));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                eng::CallFuncOSelector(&CMenuEtcFriendDelete::callbackClose));
    return true;
}

// The confirm stays on the stack beneath the request scene; ReInitialize picks up the outcome when
// that scene is gone.
void CMenuEtcFriendDelete::callbackDelete(eng::Ref* sender) {
    SendAbout(mData, DialogInfo::kDelete, kDeleteScene);
    CAppSound::PlaySE(kSoundSelect, false);
}

// Leaves without touching mDone, which is false from creation, so the detail below stays open.
void CMenuEtcFriendDelete::callbackClose(eng::Ref* sender) {
    Leave();
    CAppSound::PlaySE(kSoundSelect, false);
}

void CMenuEtcFriendDelete::KeyBackClicked() {
    callbackClose(nullptr);
}

void CMenuEtcFriendDelete::ReInitialize() {
    const tResponseData* response = tResponseData::Instance();
    // No reply at all counts as not deleted. A reply without an error sets the flag, and the
    // detail then pops itself too, so one successful deletion closes both screens.
    if (mData) mData->mDone = response && !response->IsError();
    Leave();
}

void CMenuEtcFriendDelete::Leave() {
    // The pop destroys this screen: the info is taken first.
    CFriendDetailInfo* info = mData;
    Pop(info);
}

void CMenuEtcFriendDelete::Terminate() {
    CAppModalUIManager::Close(mDialog);
}

// --- approve or refuse on the request's detail

CMenuEtcFriendDetailButton2* CMenuEtcFriendDetailButton2::create(CFriendDetailInfo* data) {
    return Make<CMenuEtcFriendDetailButton2>(data, "CMenuEtcFriendDetailButton2");
}

CMenuEtcFriendDetailButton2::~CMenuEtcFriendDetailButton2() {
    Terminate();
}

bool CMenuEtcFriendDetailButton2::Initialize(CFriendDetailInfo* data) {
    if (!eng::Node::init() || !data) return false;
    mData = data;
    mPanel = CUIEtcFriendDetailButton2::create(data->mInfo, nullptr);
    if (!mPanel) return false;
    mPanel->retain();
    mPanel->setCloseDelegate(this, eng::CallFuncOSelector(&CMenuEtcFriendDetailButton2::callbackClose));
    // Button 1 approves and button 2 refuses; the texts here and the callbacks below must keep the
    // same pairing, or a press would send the opposite answer.
    mPanel->setButtonText(CAppModalUI2::kButton2, kRefuseText);
    mPanel->setButtonText(CAppModalUI2::kButton1, kApproveText);
    mPanel->setButtonDelegate(CAppModalUI2::kButton2, this,
                              eng::CallFuncOSelector(&CMenuEtcFriendDetailButton2::callbackRefuse));
    mPanel->setButtonDelegate(CAppModalUI2::kButton1, this,
                              eng::CallFuncOSelector(&CMenuEtcFriendDetailButton2::callbackApprove));
    return true;
}

// Closes whatever the server answered: unlike the delete confirm, it does not look at the reply.
void CMenuEtcFriendDetailButton2::ReInitialize() {
    Pop(nullptr);
}

void CMenuEtcFriendDetailButton2::KeyBackClicked() {
    callbackClose(nullptr);
}

void CMenuEtcFriendDetailButton2::callbackClose(eng::Ref* sender) {
    Pop(nullptr);
    CAppSound::PlaySE(kSoundCancel, false);
}

// The press only starts the request; this screen remains below it and closes in ReInitialize.
void CMenuEtcFriendDetailButton2::callbackApprove(eng::Ref* sender) {
    Answer(mData, true);
}

void CMenuEtcFriendDetailButton2::callbackRefuse(eng::Ref* sender) {
    Answer(mData, false);
}

void CMenuEtcFriendDetailButton2::Terminate() {
    ReleasePanel(mPanel);
}

// --- approve or refuse on a dialog of its own

CMenuEtcFriendPermission* CMenuEtcFriendPermission::create(CFriendDetailInfo* data) {
    return Make<CMenuEtcFriendPermission>(data, "CMenuEtcFriendPermission");
}

CMenuEtcFriendPermission::~CMenuEtcFriendPermission() {
    Terminate();
}

bool CMenuEtcFriendPermission::Initialize(CFriendDetailInfo* data) {
    if (!eng::Node::init() || !data) return false;
    mData = data;
    mDialog = CAppModalUIManager::Open(kDialogType, "CMenuEtcFriendPermission");
    if (!mDialog) return false;
    // There is no panel class between this screen and its dialog, so the friend's data is written
    // straight into the dialog by the shared helper.
    CUIEtcFiendDetailBase::ShowFriend(mDialog, data->mInfo);
    // The button texts are taken from the request's detail, which keeps the wording of both
    // screens the same.
    mDialog->SetButtonText(CAppModalUI2::kButton1, CMenuEtcFriendDetailButton2::kApproveText);
    mDialog->SetButtonText(CAppModalUI2::kButton2, CMenuEtcFriendDetailButton2::kRefuseText);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                eng::CallFuncOSelector(&CMenuEtcFriendPermission::callbackClose));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuEtcFriendPermission::callbackApprove));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton2, this,
                                eng::CallFuncOSelector(&CMenuEtcFriendPermission::callbackRefuse));
    return true;
}

// Runs on the return from the request's result and closes without handing the info back, whereas
// callbackClose does pass it.
void CMenuEtcFriendPermission::ReInitialize() {
    Pop(nullptr);
}

void CMenuEtcFriendPermission::callbackClose(eng::Ref* sender) {
    CFriendDetailInfo* info = mData;
    Pop(info);
    CAppSound::PlaySE(kSoundCancel, false);
}

// Sends the same request as the detail's approve button, through Answer, so a change there affects
// both screens.
void CMenuEtcFriendPermission::callbackApprove(eng::Ref* sender) {
    Answer(mData, true);
}

void CMenuEtcFriendPermission::callbackRefuse(eng::Ref* sender) {
    Answer(mData, false);
}

void CMenuEtcFriendPermission::Terminate() {
    // This screen holds a dialog and not a retained panel, so it closes it through the manager
    // where the detail screens use ReleasePanel.
    CAppModalUIManager::Close(mDialog);
}
