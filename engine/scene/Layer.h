// Layers: a plain full-window layer (the base of screens and touch layers), and a colour layer that
// fills its content with a colour at an opacity. Touch handling of layers lives in engine/input.
#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();
    // Content size = window size, anchor the centre, ignored for positioning (like a scene).
    bool init() override;
};

class LayerColor : public Layer {
public:
    // A window-sized layer of `color` (its alpha is the layer's opacity).
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    bool init() override;

    // Fills the content rectangle through the renderer hook with the displayed colour and opacity.
    void draw() override;
};

}  // namespace eng
