#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "engine/base/Log.h"

void CGameTool::Scene::ReBoot() {
    CSceneManager* manager = CSceneManager::mpInstance;
    if (!manager) {
        eng::LogError("ReBoot without a scene manager");
        return;
    }
    // No scene has an empty name, so this pops every scene.
    manager->_PopRepeatStable("", nullptr);
    manager->_State("reboot", nullptr, true);
}
