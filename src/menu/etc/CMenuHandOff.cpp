/*
 * Runs a stack of member-function states, one per update. Begin shows the overlay, sets the app
 * speed to zero and pushes the states in reverse, so the last one pushed runs first. Each state
 * pops itself, which readies the one below for the next frame, until the end state pops the scene.
 * Terminate undoes the pause.
 */
#include "menu/etc/CMenuHandOff.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSpeed.h"
#include "app/CSceneManager.h"

CMenuHandOff::~CMenuHandOff() {
    Terminate();
}

void CMenuHandOff::Begin(State handOff) {
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) {
        mOverlay = dialogs->CreateEmptyModalUI(CAppModalUI2::kZorderNormal);
        dialogs->show(mOverlay, true, true);
    }
    scheduleUpdate();
    mSavedSpeed = CAppSpeed::Speed();
    CAppSpeed::Speed(0.0f);
    PushState(&CMenuHandOff::EndState);
    PushState(handOff);
    for (int i = 0; i < kWaitFrames; ++i) PushState(&CMenuHandOff::WaitState);
}

void CMenuHandOff::update(float) {
    if (mState == nullptr) return;
    // EndState pops the scene, which may release this node before the state returns.
    retain();
    (this->*mState)();
    release();
}

void CMenuHandOff::PushState(State state) {
    // The running state lives in mState, not in the array: after Begin the array holds end,
    // hand-off, wait, wait, and mState is the third wait.
    if (mState != nullptr && mStateCount < kStateStackSize) mStates[mStateCount++] = mState;
    mState = state;
}

void CMenuHandOff::PopState() {
    mState = mStateCount > 0 ? mStates[--mStateCount] : nullptr;
}

void CMenuHandOff::WaitState() {
    PopState();
}

void CMenuHandOff::EndState() {
    PopState();
    // The pop terminates this node.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CMenuHandOff::Terminate() {
    // Subclasses and destructors both get here; the flag keeps a later call from overwriting a
    // speed set since.
    if (mTerminated) return;
    mTerminated = true;
    CAppSpeed::Speed(mSavedSpeed);
    CAppModalUIManager::Close(mOverlay);
    mState = nullptr;
    mStateCount = 0;
}
