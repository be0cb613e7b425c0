#include "scene/THostScene.h"

#include "app/CSceneManager.h"
#include "engine/base/Log.h"

void CHostSceneBase::Refuse(const char* why) {
    eng::LogError("scene \"%s\" refused to start: %s", mName ? mName : "(unnamed)", why);
    mRefused = true;
    scheduleOnce(eng::ScheduleSelector(&CHostSceneBase::PopRefused), 0.0f);
}

void CHostSceneBase::ReInitialize(eng::Ref* param) {
    if (mRefused) scheduleOnce(eng::ScheduleSelector(&CHostSceneBase::PopRefused), 0.0f);
}

void CHostSceneBase::PopRefused(float dt) {
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes || scenes->GetStack().empty()) return;
    // Under a scene pushed meanwhile it waits: its re-entry tries again.
    if (scenes->GetStack().back() != this) return;
    // The pop destroys this scene; it stays alive to the end of its own timer call.
    retain();
    scenes->_PopStable(nullptr);
    release();
}
