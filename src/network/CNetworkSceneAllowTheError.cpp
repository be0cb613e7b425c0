/*
 * Runs the success and server-error ends of a request whose parameter carries a target, three
 * actions and a message. Initialize in the base calls Check, which drops a parameter of another
 * type, so the later static casts to CParam hold. Success goes on directly or after a notice, and
 * a server error goes back after one OK. Both ends, and the clean-up on leaving, hand the
 * addresses of the parameter's members to the base, which runs one action and releases the other
 * two.
 */
#include "network/CNetworkSceneAllowTheError.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "engine/action/Action.h"
#include "engine/base/Log.h"

CNetworkSceneAllowTheError::CParam* CNetworkSceneAllowTheError::CParam::create(eng::Ref* target,
                                                                               eng::FiniteTimeAction* success,
                                                                               eng::FiniteTimeAction* error,
                                                                               eng::FiniteTimeAction* leave,
                                                                               const char* message) {
    auto* param = new CParam;
    param->mTarget = Retained(target);
    param->mSuccess = Retained(success);
    param->mError = Retained(error);
    param->mLeave = Retained(leave);
    param->mMessage = message ? message : "";
    // The creator's own reference goes to the autorelease pool; the scene's Initialize takes the
    // one that keeps the parameter for the length of the request.
    param->autorelease();
    return param;
}

CNetworkSceneAllowTheError::CParam::~CParam() {
    // Members already run or handed on were set to null by the base helpers, so nothing is
    // released twice here.
    ReleaseMember(mTarget);
    ReleaseMember(mSuccess);
    ReleaseMember(mError);
    ReleaseMember(mLeave);
}

void CNetworkSceneAllowTheError::Check() {
    if (mParam && !dynamic_cast<CParam*>(mParam)) {
        eng::LogError("request scene %s: parameter of another kind ignored", mName ? mName : "");
        // Clearing without a release is right here: Initialize calls Check before it retains the
        // parameter.
        mParam = nullptr;
    }
}

void CNetworkSceneAllowTheError::NetworkSuccess() {
    auto* param = static_cast<CParam*>(mParam);
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (!param || param->mMessage.empty() || !dialogs) {
        MoveOnWithTarget();
        return;
    }
    MessageDialogOut();
    mMessageDialog =
        dialogs->CreateModalUI(CAppModalUI2::kUINotify, CAppModalUI2::kZorderTopmost, true, nullptr);
    // Without a dialog there is no OK button to carry the scene on, so it moves on at once.
    if (!mMessageDialog) {
        MoveOnWithTarget();
        return;
    }
    mMessageDialog->SetLabelText(CAppModalUI2::kLabelTitle, "");
    mMessageDialog->SetLabelText(CAppModalUI2::kLabel1, param->mMessage.c_str());
    mMessageDialog->SetButtonText(CAppModalUI2::kButton1, gNetworkText_Button_OK);
    mMessageDialog->SetReleaseDelegate(
        CAppModalUI2::kButton1, this,
        eng::CallFuncOSelector(&CNetworkSceneAllowTheError::CallbackReleaseButton_Notice));
}

void CNetworkSceneAllowTheError::CallbackReleaseButton_Notice(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundSelect, false);
    MoveOnWithTarget();
}

void CNetworkSceneAllowTheError::MoveOnWithTarget() {
    SucceedPassingTarget(Actions());
}

void CNetworkSceneAllowTheError::ServerErrorDialogIn() {
    CreateErrorDialog(false, false);
    // CreateErrorDialog has just made button 1 a retry button; the call below turns it into OK, so
    // a server error offers no retry here. The cast is needed because a pointer to a member of the
    // derived class does not convert to one of the base by itself.
    SetErrorDialogMessageByErrorCode();
    SetButton1(gNetworkText_Button_OK, static_cast<void (CNetworkSceneBase::*)(eng::Ref*)>(
                                           &CNetworkSceneAllowTheError::CallbackReleaseButton_Error));
}

void CNetworkSceneAllowTheError::CallbackReleaseButton_Error(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundSelect, false);
    PopBackAfterSecond(Actions());
}

void CNetworkSceneAllowTheError::CleanUniqueParam() {
    LeaveDroppingTarget(Actions());
}

CNetworkSceneBase::tTargetActions CNetworkSceneAllowTheError::Actions() const {
    auto* param = static_cast<CParam*>(mParam);
    if (!param) return {};
    // These point into the parameter, so they are valid just as long as mParam holds it.
    return {&param->mTarget, &param->mSuccess, &param->mError, &param->mLeave};
}
