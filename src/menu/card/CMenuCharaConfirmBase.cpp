/*
 * Turns the panel's CLOSE and OK words and the back key into scene changes, and holds a deferred
 * exit that update retries every frame until this node's parent scene tops the stack.
 */
#include "menu/card/CMenuCharaConfirmBase.h"

#include <cstring>

#include "app/CAppSound.h"
#include "app/CSceneManager.h"

void CMenuCharaConfirmBase::LeaveLater() {
    mLeaving = true;
    scheduleUpdate();
}

void CMenuCharaConfirmBase::update(float) {
    if (!mLeaving) return;
    CSceneManager* scenes = CSceneManager::mpInstance;
    // Returning here keeps both the flag and the schedule, so the test runs again next frame; they
    // are cleared only once the pop is certain to be requested.
    if (!scenes || scenes->GetStack().empty() || scenes->GetStack().back() != getParent()) return;
    unscheduleUpdate();
    mLeaving = false;
    // The selection rebuilds from the card box.
    scenes->_PopStable(eng::Node::create());
}

void CMenuCharaConfirmBase::callbackMenu(const char* command) {
    if (!command) return;
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    if (std::strcmp(command, kWordClose) == 0) {
        scenes->_PopStable(nullptr);
    } else if (std::strcmp(command, kWordOk) == 0) {
        OnOk(*scenes);
    }
}

void CMenuCharaConfirmBase::OnOk(CSceneManager& scenes) {
    ReleasePanel();
    scenes._State(mRequestKey, nullptr, false);
}

void CMenuCharaConfirmBase::KeyBackClicked() {
    CAppSound::PlaySE(kSoundCancel, false);
    callbackMenu(kWordClose);
}
