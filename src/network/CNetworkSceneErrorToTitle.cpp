/*
 * Carries a target and three actions through a request and lets the base's helpers decide their
 * fate. Success goes through SucceedPassingTarget, while leaving for the title goes through
 * LeaveDroppingTarget; both get the same set from Actions. Check has to come first, because
 * Actions casts mParam without testing its type.
 */
#include "network/CNetworkSceneErrorToTitle.h"

#include "app/CAppSound.h"
#include "engine/action/Action.h"
#include "engine/base/Log.h"

CNetworkSceneErrorToTitle::CParam* CNetworkSceneErrorToTitle::CParam::create(eng::Ref* target,
                                                                             eng::FiniteTimeAction* success,
                                                                             eng::FiniteTimeAction* error,
                                                                             eng::FiniteTimeAction* leave) {
    auto* param = new CParam;
    param->mTarget = Retained(target);
    param->mSuccess = Retained(success);
    param->mError = Retained(error);
    param->mLeave = Retained(leave);
    param->autorelease();
    return param;
}

CNetworkSceneErrorToTitle::CParam::~CParam() {
    ReleaseMember(mTarget);
    ReleaseMember(mSuccess);
    ReleaseMember(mError);
    ReleaseMember(mLeave);
}

void CNetworkSceneErrorToTitle::Check() {
    if (mParam && !dynamic_cast<CParam*>(mParam)) {
        eng::LogError("request scene %s: parameter of another kind ignored", mName ? mName : "");
        mParam = nullptr;
    }
}

void CNetworkSceneErrorToTitle::NetworkSuccess() {
    SucceedPassingTarget(Actions());
}

void CNetworkSceneErrorToTitle::CallbackReleaseButton_ToTitle(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundCancel, false);
    // The clean-up needs mParam still in place to find the leave action, so it comes before the
    // scene change.
    CleanUniqueParam();
    mNextKey = nullptr;
    MessageDialogOut();
    ChangeToTitle(kTitleScene);
}

void CNetworkSceneErrorToTitle::CleanUniqueParam() {
    LeaveDroppingTarget(Actions());
}

// The set holds addresses of the parameter's own fields, so it is valid only while the parameter
// lives; build it anew for each use.
CNetworkSceneBase::tTargetActions CNetworkSceneErrorToTitle::Actions() const {
    auto* param = static_cast<CParam*>(mParam);
    if (!param) return {};
    return {&param->mTarget, &param->mSuccess, &param->mError, &param->mLeave};
}
