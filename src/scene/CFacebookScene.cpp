/*
 * Binds the common share flow to Facebook by giving its base a record of two request keys, a page
 * URL id and the success action to call.
 */
#include "scene/CFacebookScene.h"

namespace {

const CFacebookScene::tService kFacebook = {
    CFacebookScene::kPostKey,
    CFacebookScene::kPrepareKey,
    CNetworkManager::kUrlFacebookAndroid,
    eng::CallFuncSelector(&CFacebookScene::callbackSuccessSend),
};

const CSceneFactoryMethod kFacebookScenes[] = {
    {CFacebookScene::kSceneKey, &ISceneFactoryMethod<CFacebookScene>, CSceneFactoryMethod::kInTable},
};

}  // namespace

CFacebookScene::CFacebookScene() : TSNSFlowScene(kFacebook) {}

CSceneCatalogue::Table FacebookSceneTable() {
    return kFacebookScenes;
}
