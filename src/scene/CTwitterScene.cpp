/*
 * Supplies the shared flow with the Twitter keys, page and callback, and registers the scene.
 */
#include "scene/CTwitterScene.h"

namespace {

// The flow keeps a reference to this, so it needs static lifetime.
const CTwitterScene::tService kTwitter = {
    CTwitterScene::kPostKey,
    CTwitterScene::kPrepareKey,
    CNetworkManager::kUrlTwitterAndroid,
    eng::CallFuncSelector(&CTwitterScene::callbackSuccessTweet),
};

const CSceneFactoryMethod kTwitterScenes[] = {
    {CTwitterScene::kSceneKey, &ISceneFactoryMethod<CTwitterScene>, CSceneFactoryMethod::kInTable},
};

}  // namespace

CTwitterScene::CTwitterScene() : TSNSFlowScene(kTwitter) {}

CSceneCatalogue::Table TwitterSceneTable() {
    return kTwitterScenes;
}
