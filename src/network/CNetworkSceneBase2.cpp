/*
 * Ends a request by taking down the connecting dialog, running the done action and moving on with
 * the target the parameter carried. The unchecked cast in Callback relies on Check having left
 * mParam either null or a CParam.
 */
#include "network/CNetworkSceneBase2.h"

#include "engine/action/Action.h"
#include "engine/base/Log.h"

CNetworkSceneBase2::CParam* CNetworkSceneBase2::CParam::create(eng::Ref* target, eng::FiniteTimeAction* done,
                                                               eng::FiniteTimeAction* second) {
    auto* param = new CParam;
    param->mTarget = Retained(target);
    param->mDone = Retained(done);
    param->mSecond = Retained(second);
    param->autorelease();
    return param;
}

CNetworkSceneBase2::CParam::~CParam() {
    ReleaseMember(mTarget);
    ReleaseMember(mDone);
    ReleaseMember(mSecond);
}

void CNetworkSceneBase2::Check() {
    if (mParam && !dynamic_cast<CParam*>(mParam)) {
        eng::LogError("request scene %s: parameter of another kind ignored", mName ? mName : "");
        mParam = nullptr;
    }
}

void CNetworkSceneBase2::Callback() {
    RemoveConnectingDialog();
    auto* param = static_cast<CParam*>(mParam);
    eng::Ref* target = nullptr;
    if (param) {
        target = param->mTarget;
        // The parameter's reference passes to the local variable. ~CParam then finds null here,
        // and the release after MoveOn gives back the reference taken in create.
        param->mTarget = nullptr;
        RunMember(param->mDone);
        ReleaseMember(param->mSecond);
    }
    // Replacing or popping this scene destroys it at once.
    retain();
    MoveOn(target);
    if (target) target->release();
    ReleaseParam();
    mNextKey = nullptr;
    release();
}
