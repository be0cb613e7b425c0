/*
 * Builds a small scene for trying out drawing and touch: a dark blue layer, a red block at the
 * bottom left and a green one at the top right. Only the first block reacts to taps, each one
 * switching its colour and logging the result.
 */
#include "HostTestScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

namespace host {
namespace {

constexpr eng::Color3B kRed(255, 0, 0);
constexpr eng::Color3B kYellow(255, 255, 0);

// A block that claims touches that begin on it and switches its colour when one ends on it.
class TapBlock : public eng::LayerColor {
public:
    static TapBlock* create(float size) {
        auto* block = new TapBlock();
        if (!block->initWithColor(eng::Color4B(kRed, 255), size, size)) {
            // The block is not autoreleased yet, so a failed init has to free it here.
            delete block;
            return nullptr;
        }
        block->autorelease();
        block->setTouchEnabled(true);
        return block;
    }

    bool touchBegan(eng::Touch* touch) override { return boundingBox().containsPoint(touch->getLocation()); }
    void touchEnded(eng::Touch* touch) override {
        // A finger that went down on the block but lifts outside it changes nothing.
        if (!boundingBox().containsPoint(touch->getLocation())) return;
        // Flipped before the colour and the log line read it: the first tap gives yellow, the
        // second red.
        mLit = !mLit;
        setColor(mLit ? kYellow : kRed);
        eng::LogTagged(eng::LogLevel::Info, "host", "test scene: the block was tapped (%s)",
                       mLit ? "yellow" : "red");
    }

private:
    bool mLit = false;
};

}  // namespace

eng::Scene* CreateHostTestScene() {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    const eng::Size& window = eng::Director::instance().getWinSize();
    scene->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 96, 255)));
    TapBlock* bottomLeft = TapBlock::create(kBlockSize);
    bottomLeft->setPosition(0.0f, 0.0f);
    scene->addChild(bottomLeft);
    eng::LayerColor* topRight = eng::LayerColor::create(eng::Color4B(0, 255, 0, 255), kBlockSize, kBlockSize);
    topRight->setPosition(window.width - kBlockSize, window.height - kBlockSize);
    scene->addChild(topRight);
    return scene;
}

}  // namespace host
