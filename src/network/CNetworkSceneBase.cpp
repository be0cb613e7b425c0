/*
 * Carries one server request from sending to leaving the scene. Initialize takes the parameter,
 * shows the connecting dialog and calls Send; the client's finish action comes back through
 * Callback, which picks success or one kind of failure. Most failures build a dialog with
 * CreateErrorDialog, whose buttons send again or leave the scene. The ways out share the
 * parameter, the next key and the message dialog, and because a scene change can destroy this
 * object, they either hold an extra reference across it or make it their last use of the scene.
 */
#include "network/CNetworkSceneBase.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "app/TSingleton.h"
#include "bridge/Browser.h"
#include "bridge/CRec.h"
#include "data/CUserData.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionMotion.h"
#include "engine/base/Log.h"
#include "engine/ui/Widget.h"
#include "network/tResponseData.h"

const char* const gNetworkText_Error_Title = "通信エラー";
const char* const gNetworkText_Error_Http_Text =
    "通信エラーが発生しました。\nもういちど通信環境のよい場所で\nおためしください。\nエラー番号:%d";
const char* const gNetworkText_Error_Button_Retry = "リトライ";
const char* const gNetworkText_Error_Button_ToTitle = "タイトルに戻る";
const char* const gNetworkText_Error_Button_GiveUp = "あきらめる";
const char* const gNetworkText_Button_OK = "OK";

namespace {

constexpr const char* kTag = "CNetworkSceneBase";

CAppModalUIManager* Dialogs() {
    return CAppModalUIManager::mpInstance;
}

CSceneManager* Scenes() {
    return CSceneManager::mpInstance;
}

// Every way out of a battle that does not reach the reward screen drops its recording.
void CancelRecording() {
    if (CRecST* rec = CRecST::mpInstance) rec->recCancel();
}

void SetText(CAppModalUI2* dialog, const char* format, int value) {
    // Text longer than 255 bytes is cut off by snprintf, which still terminates it.
    char text[256];
    std::snprintf(text, sizeof text, format, value);
    dialog->SetLabelText(CAppModalUI2::kLabel1, text);
}

}  // namespace

// mAlive is a small shared cell holding this scene's address. The finish action keeps its own
// share of the cell, so the cell outlives the scene and can be asked whether the scene still
// exists.
CNetworkSceneBase::CNetworkSceneBase()
    : mNextKey(nullptr),
      mAction(CNetworkManager::kActionNone),
      mParam(nullptr),
      mConnectingDialog(nullptr),
      mMessageDialog(nullptr),
      mFailureCount(0),
      mElapsedTime(0.0f),
      mAlive(std::make_shared<CNetworkSceneBase*>(this)) {}

CNetworkSceneBase::~CNetworkSceneBase() {
    *mAlive = nullptr;
    // The dialogs hang on the dialog manager, not on the scene: a scene left mid-request must take them.
    if (CAppModalUIManager* dialogs = Dialogs()) {
        dialogs->DestroyModalUI(mConnectingDialog);
        dialogs->DestroyModalUI(mMessageDialog);
    }
    if (mParam) mParam->release();
}

void CNetworkSceneBase::RunAction(eng::FiniteTimeAction* action) {
    if (!action) return;
    // The action may drop the last other reference to itself while it runs, for example by leaving
    // the scene that owns it.
    action->retain();
    action->update(1.0f);
    action->release();
}

void CNetworkSceneBase::RunMember(eng::FiniteTimeAction*& action) {
    eng::FiniteTimeAction* taken = action;
    if (!taken) return;
    // The member is cleared before the run. If the action tears down the parameter, its destructor
    // finds null and does not release the action a second time; afterwards the local pointer is
    // used, as the member itself may be gone.
    action = nullptr;
    RunAction(taken);
    taken->release();
}

bool CNetworkSceneBase::Initialize(eng::Ref* param) {
    mParam = param;
    // Check runs between the assignment and the retain, so an override can reject a parameter by
    // setting mParam to null, with no reference to give back.
    Check();
    if (mParam) mParam->retain();
    ShowConnectingDialog();
    Send();
    scheduleUpdateWithPriority(mUpdatePriority);
    return true;
}

void CNetworkSceneBase::ShowConnectingDialog() {
    CAppModalUIManager* dialogs = Dialogs();
    if (!dialogs) return;
    // Retry comes through here as well, so a dialog still standing is removed before its pointer
    // is overwritten.
    dialogs->DestroyModalUI(mConnectingDialog);
    mConnectingDialog =
        dialogs->CreateModalUI(CAppModalUI2::kUILoading, CAppModalUI2::kZorderTopmost, false, nullptr);
    if (!mConnectingDialog) return;
    if (eng::ui::Widget* icon = mConnectingDialog->GetWidgetByName(kIconName)) {
        // One turn of 360 degrees in 4 seconds, repeated without end, is 90 degrees a second.
        icon->runAction(
            eng::RepeatForever::create(eng::RotateBy::create(kIconTurnSeconds, kIconTurnDegrees)));
    }
}

void CNetworkSceneBase::RemoveConnectingDialog() {
    if (CAppModalUIManager* dialogs = Dialogs()) dialogs->DestroyModalUI(mConnectingDialog);
    mConnectingDialog = nullptr;
}

void CNetworkSceneBase::Send() {
    CNetworkManager* client = CNetworkManager::mpInstance;
    mElapsedTime = 0.0f;
    // Without a server client the request fails as a transfer that never happened.
    if (!client) {
        eng::LogTagged(eng::LogLevel::Error, kTag, "no server client for action %d", mAction);
        return;
    }
    // The lambda takes a copy of the shared cell and not `this`, which would dangle if the scene
    // went before the reply came.
    std::shared_ptr<CNetworkSceneBase*> alive = mAlive;
    client->SetActionAuto(mAction, eng::CallFunc::create([alive] {
                              if (*alive) (*alive)->Callback();
                          }));
}

void CNetworkSceneBase::update(float dt) {
    CNetworkManager* client = CNetworkManager::mpInstance;
    // Time is counted just while the client has an action in hand, so the wait at an error dialog
    // does not add to it. At 60 frames a second the limit of 6000 seconds is reached after about
    // 360000 frames.
    if (!client || client->GetAction() == CNetworkManager::kActionNone) return;
    mElapsedTime += dt;
    if (mElapsedTime >= kTimeOutSeconds) client->Cancel();
}

void CNetworkSceneBase::Callback() {
    RemoveConnectingDialog();
    CNetworkManager* client = CNetworkManager::mpInstance;
    // The transfer is judged before the response status, which says nothing about this request if
    // no reply came. A transfer failure returns before mFailureCount is raised.
    if (!client || client->GetLastHttpStatus() != CNetworkManager::kInitialHttpStatus) {
        NetworkFailedByHttp();
        return;
    }
    tResponseData* response = tResponseData::Instance();
    // A missing response object counts as success.
    if (!response || !response->IsError()) {
        NetworkSuccess();
        return;
    }
    ++mFailureCount;
    // The first test that matches wins, so the order matters: a response that is both a critical
    // retry error and a critical error gets the retry dialog. What matches none of the tests is
    // treated as a server error.
    if (response->IsTimeOutError()) {
        NetworkFailedByTimeOut();
    } else if (response->IsResourceUpdate()) {
        NetworkFailedByResourceUpdate();
    } else if (response->IsAppUpdate()) {
        NetworkFailedByAppUpdate();
    } else if (response->IsCriticalRetryError()) {
        NetworkFailedByCriticalRetry();
    } else if (response->IsCriticalError()) {
        NetworkFailedByCritical();
    } else if (response->IsDoAskError()) {
        NetworkFailedByDeviceId();
    } else {
        NetworkFailedByServer();
    }
}

// Does not take over `pass`: the callers hold their reference until this returns. The name check
// matters when an action has already changed the scene, since a pop would then remove a different
// one. With neither a next key nor a name, nothing happens.
void CNetworkSceneBase::MoveOn(eng::Ref* pass) {
    CSceneManager* scenes = Scenes();
    if (!scenes) return;
    if (mNextKey) {
        scenes->_State(mNextKey, pass, false);
    } else if (mName && std::string(mName) == scenes->CurrentSceneName()) {
        scenes->_PopStable(pass);
    }
}

void CNetworkSceneBase::NetworkSuccess() {
    // Replacing or popping this scene destroys it at once.
    retain();
    MoveOn(mParam);
    // Released after the move, so that the parameter is alive while it is handed to the next
    // scene.
    ReleaseParam();
    mNextKey = nullptr;
    release();
}

void CNetworkSceneBase::NetworkFailedByHttp() {
    HttpErrorDialogIn();
}
void CNetworkSceneBase::NetworkFailedByTimeOut() {
    TimeOutErrorDialogIn();
}
void CNetworkSceneBase::NetworkFailedByResourceUpdate() {
    ResourceUpdateDialogIn();
}
void CNetworkSceneBase::NetworkFailedByAppUpdate() {
    AppUpdateDialogIn();
}
void CNetworkSceneBase::NetworkFailedByCritical() {
    CriticalErrorDialogIn();
}
void CNetworkSceneBase::NetworkFailedByCriticalRetry() {
    CriticalRetryErrorDialogIn();
}
void CNetworkSceneBase::NetworkFailedByServer() {
    ServerErrorDialogIn();
}

void CNetworkSceneBase::NetworkFailedByDeviceId() {
    // This failure has no dialog and no retry. The parameter is let go of and the message dialog
    // closed first, because the scene change at the end may take this scene with it.
    CleanUniqueParam();
    CAppSound::PlaySE(kSoundOK, false);
    MessageDialogOut();
    if (CSceneManager* scenes = Scenes()) scenes->_State(kFatalErrorScene, nullptr, true);
}

// Leaves label 1 to the caller. mMessageDialog stays null if there is no dialog manager or the
// creation fails, so callers must test it before use. If both flags are set, button 2 goes to the
// title.
void CNetworkSceneBase::CreateErrorDialog(bool toTitle, bool giveUp) {
    MessageDialogOut();
    CAppModalUIManager* dialogs = Dialogs();
    if (!dialogs) return;
    const bool two = toTitle || giveUp;
    mMessageDialog = dialogs->CreateModalUI(
        static_cast<CAppModalUI2::eModalWindowUIType>(two ? kDialogTwoButtons : kDialogOneButton),
        CAppModalUI2::kZorderTopmost, true, nullptr);
    if (!mMessageDialog) return;
    if (toTitle) {
        mMessageDialog->SetButtonEnable(CAppModalUI2::kButton2, true);
        mMessageDialog->SetButtonText(CAppModalUI2::kButton2, gNetworkText_Error_Button_ToTitle);
        mMessageDialog->SetReleaseDelegate(
            CAppModalUI2::kButton2, this,
            eng::CallFuncOSelector(&CNetworkSceneBase::CallbackReleaseButton_ToTitle));
    } else if (giveUp) {
        mMessageDialog->SetButtonEnable(CAppModalUI2::kButton2, true);
        mMessageDialog->SetButtonText(CAppModalUI2::kButton2, gNetworkText_Error_Button_GiveUp);
        mMessageDialog->SetReleaseDelegate(
            CAppModalUI2::kButton2, this,
            eng::CallFuncOSelector(&CNetworkSceneBase::CallbackReleaseButton_GiveUp));
    }
    mMessageDialog->SetLabelText(CAppModalUI2::kLabelTitle, gNetworkText_Error_Title);
    // The close button is switched off for display and touch, so the player has to answer with one
    // of the captioned buttons.
    mMessageDialog->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    mMessageDialog->SetButtonTouchEnable(CAppModalUI2::kButtonClose, false);
    mMessageDialog->SetButtonEnable(CAppModalUI2::kButton1, true);
    mMessageDialog->SetButtonText(CAppModalUI2::kButton1, gNetworkText_Error_Button_Retry);
    mMessageDialog->SetReleaseDelegate(
        CAppModalUI2::kButton1, this,
        eng::CallFuncOSelector(&CNetworkSceneBase::CallbackReleaseButton_Retry));
}

// Must come after CreateErrorDialog, which would otherwise set the caption and the delegate of
// button 1 back to retry.
void CNetworkSceneBase::SetButton1(const char* caption, void (CNetworkSceneBase::*handler)(eng::Ref*)) {
    if (!mMessageDialog) return;
    mMessageDialog->SetButtonText(CAppModalUI2::kButton1, caption);
    mMessageDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                       static_cast<eng::SEL_CallFuncO>(handler));
}

void CNetworkSceneBase::SetErrorDialogMessageByErrorCode() {
    tResponseData* response = tResponseData::Instance();
    if (!mMessageDialog || !response) return;
    // The message is read after this call, which prepares it.
    response->CreateErrorMessage();
    mMessageDialog->SetLabelText(CAppModalUI2::kLabel1, response->mErrorMessage.c_str());
}

void CNetworkSceneBase::HttpErrorDialogIn() {
    // The way to the title is offered from the first transfer failure on. The dialog shows the
    // client's last status in place of %d, so 503 appears as 503, and 0 stands in when there is no
    // client.
    CreateErrorDialog(true, false);
    CNetworkManager* client = CNetworkManager::mpInstance;
    if (mMessageDialog)
        SetText(mMessageDialog, gNetworkText_Error_Http_Text, client ? client->GetLastHttpStatus() : 0);
}

void CNetworkSceneBase::TimeOutErrorDialogIn() {
    // Uses the transfer text but has just the retry button. Callback gets here after the status
    // matched kInitialHttpStatus, so that is the number shown.
    CreateErrorDialog(false, false);
    CNetworkManager* client = CNetworkManager::mpInstance;
    if (mMessageDialog)
        SetText(mMessageDialog, gNetworkText_Error_Http_Text, client ? client->GetLastHttpStatus() : 0);
}

void CNetworkSceneBase::ResourceUpdateDialogIn() {
    CreateErrorDialog(false, false);
    // Replaces retry with OK: sending the same request again is not offered, and the button leads
    // to the title logo.
    SetButton1(gNetworkText_Button_OK, &CNetworkSceneBase::CallbackReleaseButton_ToDownload);
    if (mMessageDialog)
        mMessageDialog->SetLabelText(CAppModalUI2::kLabel1, gNetworkText_Error_ResourceVersion);
}

void CNetworkSceneBase::AppUpdateDialogIn() {
    CreateErrorDialog(false, false);
    SetButton1(gNetworkText_Button_OK, &CNetworkSceneBase::CallbackReleaseButton_ToAppStore);
    if (mMessageDialog) mMessageDialog->SetLabelText(CAppModalUI2::kLabel1, gNetworkText_Error_AppVersion);
}

void CNetworkSceneBase::CriticalErrorDialogIn() {
    // Offers retry and the title from the first error on, unlike a server error.
    CreateErrorDialog(true, false);
    SetErrorDialogMessageByErrorCode();
}

void CNetworkSceneBase::CriticalRetryErrorDialogIn() {
    // Retry is the single choice, however often the error comes back.
    CreateErrorDialog(false, false);
    SetErrorDialogMessageByErrorCode();
}

void CNetworkSceneBase::ServerErrorDialogIn() {
    // Callback has already counted this failure. The first gives 1 > 1, false, and a lone retry
    // button; the second gives 2 > 1 and adds the title button. The other response errors count
    // too, so a time-out followed by a server error also shows it.
    CreateErrorDialog(mFailureCount > 1, false);
    SetErrorDialogMessageByErrorCode();
}

void CNetworkSceneBase::MessageDialogOut() {
    if (CAppModalUIManager* dialogs = Dialogs()) dialogs->DestroyModalUI(mMessageDialog);
    mMessageDialog = nullptr;
}

// mFailureCount, the parameter and the next key are kept, so the same action goes out again and a
// later server error knows of the earlier ones.
void CNetworkSceneBase::CallbackReleaseButton_Retry(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundSelect, false);
    MessageDialogOut();
    ShowConnectingDialog();
    Send();
}

void CNetworkSceneBase::ChangeToTitle(const char* key) {
    // Both ways cancel a running recording.
    if (std::strcmp(key, kTitleLogoScene) == 0) {
        CGameTool::Scene::SceneChangeToTitleLogo();
    } else {
        CGameTool::Scene::SceneChangeToTitle();
    }
}

void CNetworkSceneBase::CallbackReleaseButton_ToTitle(eng::Ref* sender) {
    // The kind's leave action and the releases come first, while the scene and its parameter still
    // exist; the scene change is the last step.
    CleanUniqueParam();
    CAppSound::PlaySE(kSoundCancel, false);
    MessageDialogOut();
    ChangeToTitle(kTitleScene);
}

void CNetworkSceneBase::PopBack() {
    if (CSceneManager* scenes = Scenes()) scenes->_PopStable(nullptr);
}

void CNetworkSceneBase::RunOneOf(const tTargetActions& actions, eng::FiniteTimeAction** run) {
    for (eng::FiniteTimeAction** member : {actions.mSuccess, actions.mSecond, actions.mLeave}) {
        if (!member) continue;
        // Compares the addresses of the members and not the actions in them, so two empty members
        // are not confused. With `run` at mSecond, mSuccess is released, mSecond is run and mLeave
        // is released. The parameter that holds the members must live until the loop ends.
        if (member == run) {
            RunMember(*member);
        } else {
            ReleaseMember(*member);
        }
    }
}

void CNetworkSceneBase::SucceedPassingTarget(const tTargetActions& actions) {
    // Replacing or popping this scene destroys it at once, and the success action may do so itself.
    retain();
    eng::Ref* target = nullptr;
    if (actions.mTarget) {
        RunOneOf(actions, actions.mSuccess);
        // The parameter's reference to the target moves to this local and is given back after
        // MoveOn, so the target survives the hand-over even if the parameter goes first.
        target = *actions.mTarget;
        *actions.mTarget = nullptr;
    }
    MoveOn(target);
    if (target) target->release();
    ReleaseParam();
    mNextKey = nullptr;
    // Still touches a member, so it has to stand before the final release, which may delete the
    // scene.
    MessageDialogOut();
    release();
}

void CNetworkSceneBase::PopBackAfterSecond(const tTargetActions& actions) {
    if (actions.mTarget) {
        RunOneOf(actions, actions.mSecond);
        // The target is dropped before the pop, which passes nothing to the previous scene.
        ReleaseMember(*actions.mTarget);
    }
    // The pop destroys this scene at once.
    retain();
    PopBack();
    ReleaseParam();
    MessageDialogOut();
    CancelRecording();
    release();
}

// Does not change the scene itself: the title, download and fatal-error paths call
// CleanUniqueParam first and then make the change.
void CNetworkSceneBase::LeaveDroppingTarget(const tTargetActions& actions) {
    if (actions.mTarget) {
        RunOneOf(actions, actions.mLeave);
        ReleaseMember(*actions.mTarget);
    }
    ReleaseParam();
}

void CNetworkSceneBase::ReleaseParam() {
    if (mParam) mParam->release();
    // Cleared so that the destructor, or a second call, does not release the parameter again.
    mParam = nullptr;
}

void CNetworkSceneBase::CallbackReleaseButton_GiveUp(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundCancel, false);
    MessageDialogOut();
    mNextKey = nullptr;
    // The parameter goes without CleanUniqueParam, so this handler runs none of the kind's
    // actions.
    ReleaseParam();
    // The pop destroys this scene: nothing of it is touched afterwards.
    PopBack();
    // A free function that uses no member, so it may follow the pop.
    CancelRecording();
}

void CNetworkSceneBase::CallbackReleaseButton_ToDownload(eng::Ref* sender) {
    CleanUniqueParam();
    CAppSound::PlaySE(kSoundOK, false);
    MessageDialogOut();
    ChangeToTitle(kTitleLogoScene);
}

void CNetworkSceneBase::CallbackReleaseButton_ToAppStore(eng::Ref* sender) {
    // Neither closes the message dialog nor leaves the scene or drops the parameter. The page
    // address is kStorePage with the app's package name added at its end.
    CAppSound::PlaySE(kSoundOK, false);
    CancelRecording();
    Browser::Open((std::string(kStorePage) + CGameTool::ResourceData::ApkName()).c_str());
}
