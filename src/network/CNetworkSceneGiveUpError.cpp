/*
 * Sends each outcome of a request to the base helper that handles the target and the matching
 * action. Success passes the target on, giving up pops back after the give-up action, and
 * CleanUniqueParam drops the target. All three read the parameter through Actions, which depends
 * on Check having removed a parameter of another type.
 */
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
    SucceedPassingTarget(Actions());
}

void CNetworkSceneGiveUpError::ServerErrorDialogIn() {
    // The first failure, with a count of 1, passes false and shows no give-up choice; the second,
    // with a count of 2, passes true.
    CreateErrorDialog(false, mFailureCount > 1);
    SetErrorDialogMessageByErrorCode();
}

void CNetworkSceneGiveUpError::CallbackReleaseButton_GiveUp(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundCancel, false);
    PopBackAfterSecond(Actions());
}

void CNetworkSceneGiveUpError::CleanUniqueParam() {
    LeaveDroppingTarget(Actions());
}

CNetworkSceneBase::tTargetActions CNetworkSceneGiveUpError::Actions() const {
    auto* param = static_cast<CParam*>(mParam);
    if (!param) return {};
    // The slots are filled by position and three of them have the same type, so a swapped pair
    // would compile and run the wrong action.
    return {&param->mTarget, &param->mSuccess, &param->mGiveUp, &param->mLeave};
}
