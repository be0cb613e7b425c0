#include "app/CStable.h"

#include "app/CAppMainScene.h"
#include "data/CResourceManager.h"
#include "effect/CEffectManager.h"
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
    // The resource manager's main-thread hand-off runs first, then the effect manager removes the
    // effects that finished.
    if (CResourceManager* resources = CResourceManager::mpInstance) resources->Update();
    if (CEffectManager* effects = CEffectManager::mpInstance) effects->update(dt);
    CAppMainScene::Update();
}
