#include "network/CNetworkSceneGiveUpError.h"

#include "app/CAppSound.h"
#include "engine/action/Action.h"
#include "engine/base/Log.h"

CNetworkSceneGiveUpError::CParam* CNetworkSceneGiveUpError::CParam::create(eng::Ref* target,
                                                                           eng::FiniteTimeAction* success,
                                                                           eng::FiniteTimeAction* giveUp,
                                                                           eng::FiniteTimeAction* leave) {
    auto* param = new CParam;
    param->mTarget = Retained(target);
    param->mSuccess = Retained(success);
    param->mGiveUp = Retained(giveUp);
    param->mLeave = Retained(leave);
    param->autorelease();
    return param;
}

CNetworkSceneGiveUpError::CParam::~CParam() {
    ReleaseMember(mTarget);
    ReleaseMember(mSuccess);
    ReleaseMember(mGiveUp);
    ReleaseMember(mLeave);
}

void CNetworkSceneGiveUpError::Check() {
    if (mParam && !dynamic_cast<CParam*>(mParam)) {
        eng::LogError("request scene %s: parameter of another kind ignored", mName ? mName : "");
        mParam = nullptr;
    }
}

void CNetworkSceneGiveUpError::NetworkSuccess() {
    auto* param = static_cast<CParam*>(mParam);
    eng::Ref* target = nullptr;
    if (param) {
        RunMember(param->mSuccess);
        ReleaseMember(param->mGiveUp);
        ReleaseMember(param->mLeave);
        target = param->mTarget;
        param->mTarget = nullptr;
    }
    // Replacing or popping this scene destroys it at once.
    retain();
    MoveOn(target);
    if (target) target->release();
    ReleaseParam();
    mNextKey = nullptr;
    MessageDialogOut();
    release();
}

void CNetworkSceneGiveUpError::ServerErrorDialogIn() {
    CreateErrorDialog(false, mFailureCount > 1);
    SetErrorDialogMessageByErrorCode();
}

void CNetworkSceneGiveUpError::CallbackReleaseButton_GiveUp(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundCancel, false);
    if (auto* param = static_cast<CParam*>(mParam)) {
        ReleaseMember(param->mSuccess);
        RunMember(param->mGiveUp);
        ReleaseMember(param->mLeave);
        ReleaseMember(param->mTarget);
    }
    // The pop destroys this scene at once.
    retain();
    PopBack();
    ReleaseParam();
    MessageDialogOut();
    release();
}

void CNetworkSceneGiveUpError::CleanUniqueParam() {
    if (auto* param = static_cast<CParam*>(mParam)) {
        ReleaseMember(param->mSuccess);
        ReleaseMember(param->mGiveUp);
        RunMember(param->mLeave);
        ReleaseMember(param->mTarget);
    }
    ReleaseParam();
}
