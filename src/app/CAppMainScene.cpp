/*
 * Drives one frame; a hub or call list that does not exist is skipped, while the sound update
 * always runs.
 */
#include "app/CAppMainScene.h"

#include "app/CAppCall.h"
#include "app/CAppDelegate.h"
#include "app/CAppSound.h"
#include "engine/scene/Director.h"

void CAppMainScene::Update() {
    if (CAppDelegateST::mpInstance) CAppDelegateST::mpInstance->Update();
    if (CAppCall::mpInstance) CAppCall::mpInstance->Update();
    CAppSound::Update(eng::Director::instance().getDeltaTime());
}
