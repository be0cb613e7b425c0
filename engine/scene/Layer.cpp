#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace eng {
namespace {

template <class T, class... Args>
T* CreateInitialised(bool (T::*initialiser)(Args...), Args... args) {
    T* node = new T;
    if (!(node->*initialiser)(args...)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace

Layer* Layer::create() {
    return CreateInitialised<Layer>(&Layer::init);
}

bool Layer::init() {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::Instance().GetWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size& win = Director::Instance().GetWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new LayerColor;
    if (!layer->initWithColor(color, width, height)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::init() {
    const Size& win = Director::Instance().GetWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(color.rgb());
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw() {
    RendererHook* hook = Director::Instance().GetRendererHook();
    if (!hook) return;
    const Size& size = getContentSize();
    hook->DrawSolidRect(Rect(0, 0, size.width, size.height),
                        Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

}  // namespace eng
