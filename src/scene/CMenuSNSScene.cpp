/*
 * Puts the share menu and its four Twitter and Facebook requests into one table of scene keys,
 * which ShareSceneTable hands out.
 */
#include "scene/CMenuSNSScene.h"

#include "network/CNetworkSceneFactory.h"

namespace {

constexpr auto kTable = CSceneFactoryMethod::kInTable;

// Passes no next scene key, so the factory's default for that argument applies.
template <class T, CNetworkManager::nAction kAction>
constexpr CSceneFactoryMethod Request() {
    return {T::kSceneKey, &IRequestSceneFactoryMethod<T, kAction>, kTable};
}

const CSceneFactoryMethod kShareScenes[] = {
    {CMenuSNSTweetsScene::kSceneKey, &ISceneFactoryMethod<CMenuSNSTweetsScene>, kTable},
    Request<CTwitterPrepareNetworkScene, CNetworkManager::kTwitterPrepare>(),
    Request<CTwitterTweetNetworkScene, CNetworkManager::kTwitterShare>(),
    Request<CFacebookPrepareNetworkScene, CNetworkManager::kFacebookPrepare>(),
    Request<CFacebookNetworkScene, CNetworkManager::kFacebookShare>(),
};

}  // namespace

CSceneCatalogue::Table ShareSceneTable() {
    return kShareScenes;
}
