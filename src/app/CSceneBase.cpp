/*
 * Switches a scene's visibility, position and update scheduling together, so that they change as
 * one state.
 */
#include "app/CSceneBase.h"

CSceneBase::CSceneBase() : mFlags(0), mUpdatePriority(0), mSpare(0), mName(nullptr) {}

void CSceneBase::SetTouchEnable(bool enable) {
    if (enable) {
        setPosition(0.0f, 0.0f);
    } else {
        setPosition(kHiddenPosition, kHiddenPosition);
    }
}

void CSceneBase::Show(bool visible) {
    // Leaving early on an unchanged state keeps the update from being scheduled twice.
    if (isVisible() == visible) return;
    setVisible(visible);
    SetTouchEnable(visible);
    if (visible) {
        scheduleUpdateWithPriority(mUpdatePriority);
    } else {
        unscheduleUpdate();
    }
}

bool CSceneBase::initEx(const char* key) {
    bool ok = init();
    if (ok) Show(false);
    mName = key;
    return ok;
}
