#include "app/CStable.h"

#include "app/CAppMainScene.h"
#include "data/CResourceManager.h"
#include "engine/scene/Scheduler.h"

CStable* CStable::create() {
    CStable* node = new CStable();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

void CStable::start() {
    scheduleUpdateWithPriority(eng::Scheduler::kRootPriority);
}

void CStable::update(float dt) {
    // The resource manager's main-thread hand-off runs here first, then the effect manager's update
    // with dt (not part of this build yet).
    if (CResourceManager* resources = CResourceManager::mpInstance) resources->Update();
    CAppMainScene::Update();
}
