/*
 * Registers the tutorial scene and turns a failed pop-up into a refusal.
 */
#include "scene/CTutorialScene.h"

#include "scene/CSceneCatalogue.h"

namespace {

const CSceneFactoryMethod kTutorialScenes[] = {
    {CTutorialScene::kSceneKey, &ISceneFactoryMethod<CTutorialScene>, CSceneFactoryMethod::kInTable},
};

}  // namespace

CSceneCatalogue::Table TutorialSceneTable() {
    return kTutorialScenes;
}

bool CTutorialScene::Initialize(eng::Ref* param) {
    THostScene::Initialize(param);
    // The base Initialize still succeeds when create gives null, so hosting is tested here.
    if (!IsHosting()) Refuse("the tutorial pop-up could not be opened");
    return !IsRefused();
}
