#include "menu/etc/CMenuToAppliPromotion.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSpeed.h"
#include "app/CSceneManager.h"
#include "bridge/CJavaAccessor.h"
#include "engine/jni/JavaCall.h"

CMenuToAppliPromotion::~CMenuToAppliPromotion() {
    Terminate();
}

bool CMenuToAppliPromotion::init() {
    if (!eng::Node::init()) return false;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) {
        mOverlay = dialogs->CreateEmptyModalUI(CAppModalUI2::kZorderNormal);
        dialogs->show(mOverlay, true, true);
    }
    scheduleUpdate();
    mSavedSpeed = CAppSpeed::Speed();
    CAppSpeed::Speed(0.0f);
    PushState(&CMenuToAppliPromotion::EndState);
    PushState(&CMenuToAppliPromotion::ToAppliPromotionState);
    for (int i = 0; i < kWaitFrames; ++i) PushState(&CMenuToAppliPromotion::WaitState);
    return true;
}

void CMenuToAppliPromotion::update(float) {
    if (mState == nullptr) return;
    // EndState pops the scene, which may release this node before the state returns.
    retain();
    (this->*mState)();
    release();
}

void CMenuToAppliPromotion::PushState(State state) {
    if (mState != nullptr && mStateCount < kStateStackSize) mStates[mStateCount++] = mState;
    mState = state;
}

void CMenuToAppliPromotion::PopState() {
    mState = mStateCount > 0 ? mStates[--mStateCount] : nullptr;
}

void CMenuToAppliPromotion::WaitState() {
    PopState();
}

void CMenuToAppliPromotion::ToAppliPromotionState() {
    // A Java side without the method answers nothing and the hand-off goes on.
    eng::jni::CallStaticVoid(CJavaAccessor::kActivityClass, kJavaMethod, kJavaSignature);
    PopState();
}

void CMenuToAppliPromotion::EndState() {
    PopState();
    // The pop terminates this node.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CMenuToAppliPromotion::Terminate() {
    if (mTerminated) return;
    mTerminated = true;
    CAppSpeed::Speed(mSavedSpeed);
    if (mOverlay != nullptr) {
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mOverlay);
        mOverlay = nullptr;
    }
    mState = nullptr;
    mStateCount = 0;
}
