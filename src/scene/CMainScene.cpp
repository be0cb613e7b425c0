/*
 * Registers the single key "main" and hands its one-row table to the scene catalogue.
 */
#include "scene/CMainScene.h"

#include "scene/CSceneCatalogue.h"

namespace {

const CSceneFactoryMethod kMainScenes[] = {
    {CMainScene::kSceneKey, &ISceneFactoryMethod<CMainScene>, CSceneFactoryMethod::kInTable},
};

}  // namespace

CSceneCatalogue::Table MainSceneTable() {
    return kMainScenes;
}
