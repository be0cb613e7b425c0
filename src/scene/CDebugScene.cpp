/*
 * Registers eight development keys by pairing each with the factory function that makes its scene.
 * The request rows fix the action to send as a template argument, so the scene classes add just a
 * key and an error policy. The three test rows send the same action, kUserSetName, and differ only
 * in that policy.
 */
#include "scene/CDebugScene.h"

#include "network/CNetworkSceneFactory.h"
#include "scene/CSceneCatalogue.h"
#include "scene/CTitleScene.h"

namespace {

constexpr auto kInTable = CSceneFactoryMethod::kInTable;

// A third template argument names the scene entered on success; the reset and destroy rows give
// the boot scene.
const CSceneFactoryMethod kDebugScenes[] = {
    {CDebugScene::kSceneKey, &ISceneFactoryMethod<CDebugScene>, kInTable},
    {CDebugStartUpNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CDebugStartUpNetworkScene, CNetworkManager::kStartUp>, kInTable},
    {CDebugResetUserNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CDebugResetUserNetworkScene, CNetworkManager::kDebugResetUser,
                                 CBootScene::kSceneKey>,
     kInTable},
    {CDebugDestroyUserNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CDebugDestroyUserNetworkScene, CNetworkManager::kDebugDelUser,
                                 CBootScene::kSceneKey>,
     kInTable},
    {CDebugTestAllowErrorNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CDebugTestAllowErrorNetworkScene, CNetworkManager::kUserSetName>, kInTable},
    {CDebugTestGiveUpErrorNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CDebugTestGiveUpErrorNetworkScene, CNetworkManager::kUserSetName>, kInTable},
    {CDebugTestErrorToTitleNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CDebugTestErrorToTitleNetworkScene, CNetworkManager::kUserSetName>,
     kInTable},
    {CDebugUserCustomNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CDebugUserCustomNetworkScene, CNetworkManager::kDebugCustom>, kInTable},
};

}  // namespace

// The array has static storage, so it outlives whatever uses the table.
CSceneCatalogue::Table DebugSceneTable() {
    return kDebugScenes;
}
