// The state machine that the Twitter and Facebook share flows share: post, and when the server asks
// for the account link, fetch a prepare token, run the sign-in job in the device's browser and post
// again; at the end the flow pops itself and the share menu below reports the SNS status. The flow
// has no screen: it steps on an engine timer, which keeps firing while its request scenes are pushed
// on it. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "app/CSceneBase.h"
#include "app/CSceneManager.h"
#include "data/tUserStatus.h"
#include "engine/action/ActionInstant.h"
#include "engine/scene/Director.h"
#include "network/CNetworkManager.h"
#include "network/CNetworkSceneErrorToTitle.h"

// One service's flow. Job is the sign-in (StartOAuth, Update, IsProcesse, GetResult), made from the
// sign-in page's address and the prepare token.
template <class Job>
class TSNSFlowScene : public CSceneBase {
public:
    enum nState : int {
        kStatePost = 0,
        kStateWaitPost = 1,
        kStatePosted = 2,
        kStatePrepare = 3,
        kStateWaitPrepare = 4,
        kStatePrepared = 5,
        kStateSignIn = 6,
        kStateWaitSignIn = 7,
        kStateEnd = 8,
        kStateEnded = 9,
    };
    // The SNS status of a post that needs the account linked first.
    static constexpr int32_t kStatusNeedsLink = 2;
    // The sign-in result of a completed link.
    static constexpr int kResultLinked = 1;

    // What tells the two services apart.
    struct tService {
        const char* mPostKey;
        const char* mPrepareKey;
        CNetworkManager::nURLAction mSignInPage;
        // The post request's success action on the flow scene.
        eng::SEL_CallFunc mPostSuccess;
    };

    // State 0, no job, and the per-frame timer. The parameter is not used.
    bool Initialize(eng::Ref* param) override {
        mState = kStatePost;
        mJob.reset();
        mSteppedFrame = kNoFrame;
        schedule(eng::ScheduleSelector(&TSNSFlowScene::update));
        return true;
    }

    // One step of the state machine. The scene manager's own update reaches it too while the flow is
    // shown; a frame steps it once all the same, so that the job is made a frame after the prepare.
    void update(float dt) override {
        const uint64_t frame = eng::Director::instance().getTotalFrames();
        if (frame == mSteppedFrame) return;
        mSteppedFrame = frame;
        Step();
    }

    // The prepare request's success action.
    void callbackSuccessPrepare() { mState = kStatePrepared; }

    int GetState() const { return mState; }
    const Job* GetJob() const { return mJob.get(); }

protected:
    explicit TSNSFlowScene(const tService& service) : mService(service) {}

    // The post request's success action.
    void PostSucceeded() { mState = kStatePosted; }

private:
    static constexpr uint64_t kNoFrame = ~uint64_t{0};

    void Step() {
        switch (mState) {
            case kStatePost:
                Push(mService.mPostKey, mService.mPostSuccess);
                mState = kStateWaitPost;
                break;
            case kStatePosted: {
                const tSNSData* sns = tSNSData::Instance();
                mState = sns && sns->mShareStatus == kStatusNeedsLink ? kStatePrepare : kStateEnd;
                break;
            }
            case kStatePrepare:
                Push(mService.mPrepareKey, eng::CallFuncSelector(&TSNSFlowScene::callbackSuccessPrepare));
                mState = kStateWaitPrepare;
                break;
            case kStatePrepared:
                mState = kStateSignIn;
                break;
            case kStateSignIn: {
                const tSNSData* sns = tSNSData::Instance();
                const std::string page = CNetworkManager::GetURL(mService.mSignInPage);
                mJob = std::make_unique<Job>(page.c_str(), sns ? sns->mPrepareToken.c_str() : "");
                mJob->StartOAuth();
                mState = kStateWaitSignIn;
                break;
            }
            case kStateWaitSignIn:
                if (mJob && mJob->IsProcesse()) {
                    mJob->Update();
                } else {
                    const int result = mJob ? mJob->GetResult() : 0;
                    mJob.reset();
                    mState = result == kResultLinked ? kStatePost : kStateEnd;
                }
                break;
            case kStateEnd:
                End();
                break;
            default:  // waiting on a request, or ended
                break;
        }
    }

    // The request scene pushed on the flow, its success action calling `success` here.
    void Push(const char* key, eng::SEL_CallFunc success) {
        CSceneManager* scenes = CSceneManager::mpInstance;
        if (!scenes) return;
        auto* param = CNetworkSceneErrorToTitle::CParam::create(nullptr, eng::CallFunc::create(this, success),
                                                                nullptr, nullptr);
        scenes->_State(key, param, true);
    }

    // Pops the flow. A scene pushed on it meanwhile is not the flow's to pop: the flow waits under it.
    void End() {
        CSceneManager* scenes = CSceneManager::mpInstance;
        if (!scenes || scenes->GetStack().empty() || scenes->GetStack().back() != this) return;
        mState = kStateEnded;
        // Popping destroys this scene; nothing of it is touched afterwards.
        scenes->_PopStable(nullptr);
    }

    const tService& mService;
    int mState = kStatePost;
    std::unique_ptr<Job> mJob;
    uint64_t mSteppedFrame = kNoFrame;
};
