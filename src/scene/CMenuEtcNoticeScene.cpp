/*
 * Publishes a one-row factory table that maps the notice list's key to its scene.
 */
#include "scene/CMenuEtcNoticeScene.h"

namespace {

const CSceneFactoryMethod kEtcNoticeScenes[] = {
    {CMenuEtcNoticeScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcNoticeScene>,
     CSceneFactoryMethod::kInTable},
};

}  // namespace

CSceneCatalogue::Table EtcNoticeSceneTable() {
    return kEtcNoticeScenes;
}
