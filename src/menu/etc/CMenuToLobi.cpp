#include "menu/etc/CMenuToLobi.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSpeed.h"
#include "app/CSceneManager.h"
#include "bridge/LobiInterface.h"
#include "engine/base/Log.h"

CMenuToLobi* CMenuToLobi::create(CInitData* data) {
    return eng::MakeInitialized<CMenuToLobi>([data](CMenuToLobi* menu) { return menu->Initialize(data); });
}

CMenuToLobi::~CMenuToLobi() {
    Terminate();
}

bool CMenuToLobi::Initialize(CInitData* data) {
    if (!eng::Node::init()) return false;
    if (data == nullptr) {
        eng::LogError("CMenuToLobi: entered without its parameter");
        return false;
    }
    mData = CInitData::create(data->mKind, data->mTitle, data->mMeta);
    mData->retain();
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) {
        mOverlay = dialogs->CreateEmptyModalUI(CAppModalUI2::kZorderNormal);
        dialogs->show(mOverlay, true, true);
    }
    scheduleUpdate();
    mSavedSpeed = CAppSpeed::Speed();
    CAppSpeed::Speed(0.0f);
    PushState(&CMenuToLobi::EndState);
    PushState(&CMenuToLobi::ToLobiState);
    for (int i = 0; i < kWaitFrames; ++i) PushState(&CMenuToLobi::WaitState);
    return true;
}

void CMenuToLobi::update(float) {
    if (mState == nullptr) return;
    // EndState pops the scene, which may release this node before the state returns.
    retain();
    (this->*mState)();
    release();
}

void CMenuToLobi::PushState(State state) {
    if (mState != nullptr && mStateCount < kStateStackSize) mStates[mStateCount++] = mState;
    mState = state;
}

void CMenuToLobi::PopState() {
    mState = mStateCount > 0 ? mStates[--mStateCount] : nullptr;
}

void CMenuToLobi::WaitState() {
    PopState();
}

void CMenuToLobi::ToLobiState() {
    if (mData != nullptr) {
        switch (mData->mKind) {
            case kKindPlay:
                LobiInterface::presentLobiPlay();
                break;
            case kKindShare:
                LobiInterface::presentShare(mData->mTitle.c_str(), mData->mMeta.c_str());
                break;
            case kKindCommunity:
                LobiInterface::openOfficialCommunity();
                break;
            default:
                break;
        }
    }
    PopState();
}

void CMenuToLobi::EndState() {
    PopState();
    // The pop terminates this node.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CMenuToLobi::Terminate() {
    if (mTerminated) return;
    mTerminated = true;
    CAppSpeed::Speed(mSavedSpeed);
    if (mData != nullptr) {
        mData->release();
        mData = nullptr;
    }
    if (mOverlay != nullptr) {
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mOverlay);
        mOverlay = nullptr;
    }
    mState = nullptr;
    mStateCount = 0;
}
