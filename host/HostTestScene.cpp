#include "HostTestScene.h"

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

namespace host {

eng::Scene* CreateHostTestScene() {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    const eng::Size& window = eng::Director::Instance().GetWinSize();
    scene->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 96, 255)));
    eng::LayerColor* bottomLeft =
        eng::LayerColor::create(eng::Color4B(255, 0, 0, 255), kBlockSize, kBlockSize);
    bottomLeft->setPosition(0.0f, 0.0f);
    scene->addChild(bottomLeft);
    eng::LayerColor* topRight = eng::LayerColor::create(eng::Color4B(0, 255, 0, 255), kBlockSize, kBlockSize);
    topRight->setPosition(window.width - kBlockSize, window.height - kBlockSize);
    scene->addChild(topRight);
    return scene;
}

}  // namespace host
