/*
 * Registers the construction scenes by key for the scene catalogue; a saved layout leads on to the
 * ship choice, while a saved ship names no next key and so goes back.
 */
#include "scene/CConstractNeoScene.h"

#include "network/CNetworkSceneFactory.h"
#include "scene/CSceneCatalogue.h"

namespace {

// Given to the editor and the ship choice, so they stay visible under a pushed scene; the request
// scenes do without it.
constexpr uint32_t kShown = CSceneBase::kFlagShowUnderPush;

const CSceneFactoryMethod kConstractScenes[] = {
    {CConstractNeoScene::kSceneKey, &ISceneFactoryMethod<CConstractNeoScene, kShown>,
     CSceneFactoryMethod::kInTable},
    {CConstractSaveNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CConstractSaveNetworkScene, CNetworkManager::kShipSetup,
                                 CConstractDeckSelectScene::kSceneKey>,
     CSceneFactoryMethod::kInTable},
    {CConstractDeckSelectScene::kSceneKey, &ISceneFactoryMethod<CConstractDeckSelectScene, kShown>,
     CSceneFactoryMethod::kInTable},
    {CConstractMainSaveNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CConstractMainSaveNetworkScene, CNetworkManager::kUserSetShip>,
     CSceneFactoryMethod::kInTable},
};

}  // namespace

CSceneCatalogue::Table ConstractSceneTable() {
    return kConstractScenes;
}
