/*
 * Runs the success action at the moment a white wipe has covered the screen, then uncovers it.
 * NetworkSuccess calls BeginCover, which either starts the cover or leaves mCoverPending set for
 * update to try again. Once the cover starts, the callback owns the parameter and mParam is null.
 * The give-up and title paths, which need mParam, drop the success action and run the give-up
 * action instead.
 */
#include "network/CNetworkSceneFade.h"

#include "app/CAppSound.h"
#include "app/CFade.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"

CNetworkSceneFade::CParam* CNetworkSceneFade::CParam::create(eng::FiniteTimeAction* success,
                                                             eng::FiniteTimeAction* giveUp) {
    auto* param = new CParam;
    param->mSuccess = Retained(success);
    param->mGiveUp = Retained(giveUp);
    param->autorelease();
    return param;
}

CNetworkSceneFade::CParam::~CParam() {
    ReleaseMember(mSuccess);
    ReleaseMember(mGiveUp);
}

void CNetworkSceneFade::Check() {
    if (mParam && !dynamic_cast<CParam*>(mParam)) {
        eng::LogError("request scene %s: parameter of another kind ignored", mName ? mName : "");
        mParam = nullptr;
    }
}

void CNetworkSceneFade::NetworkSuccess() {
    BeginCover();
}

void CNetworkSceneFade::BeginCover() {
    CFadeST* fade = CFadeST::mpInstance;
    // A request made while a wipe moves would be dropped with its end: wait for the wipe to rest.
    if (fade && fade->IsBusy()) {
        mCoverPending = true;
        return;
    }
    mCoverPending = false;
    // The end holds the parameter, not the scene: the success action usually replaces this scene.
    auto* param = static_cast<CParam*>(mParam);
    // The scene's reference moves into the callback, which releases it at its end. Clearing mParam
    // keeps the scene from giving up the same reference, and the callback must run no more than
    // once.
    mParam = nullptr;
    eng::FiniteTimeAction* covered = eng::CallFunc::create([param] {
        if (param) {
            RunMember(param->mSuccess);
            ReleaseMember(param->mGiveUp);
            param->release();
        }
        // The wipe is looked up again rather than captured, and the uncover is skipped if there is
        // none by then.
        if (CFadeST* wipe = CFadeST::mpInstance) {
            wipe->Fade(CFade::kColorWhite, CFade::kFadeUncover, CFade::kDefaultTime, nullptr);
        }
    });
    if (fade) {
        fade->Fade(CFade::kColorWhite, CFade::kFadeCover, CFade::kDefaultTime, covered);
    } else {
        // Without a wipe the success action still runs, just with no cover.
        RunAction(covered);
    }
}

void CNetworkSceneFade::update(float dt) {
    CNetworkSceneBase::update(dt);
    // If the wipe is busy for three updates, BeginCover returns early three times with the flag
    // still set and starts the cover on the fourth.
    if (mCoverPending) BeginCover();
}

void CNetworkSceneFade::ServerErrorDialogIn() {
    CreateErrorDialog(false, false);
    SetErrorDialogMessageByErrorCode();
    SetButton1(gNetworkText_Button_OK, &CNetworkSceneBase::CallbackReleaseButton_GiveUp);
}

void CNetworkSceneFade::CallbackReleaseButton_GiveUp(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundCancel, false);
    if (auto* param = static_cast<CParam*>(mParam)) {
        ReleaseMember(param->mSuccess);
        RunMember(param->mGiveUp);
    }
    CNetworkSceneBase::CallbackReleaseButton_GiveUp(sender);
}

void CNetworkSceneFade::CallbackReleaseButton_ToTitle(eng::Ref* sender) {
    CleanUniqueParam();
    CNetworkSceneBase::CallbackReleaseButton_ToTitle(sender);
}

void CNetworkSceneFade::CleanUniqueParam() {
    if (auto* param = static_cast<CParam*>(mParam)) {
        ReleaseMember(param->mSuccess);
        RunMember(param->mGiveUp);
    }
    ReleaseParam();
}
