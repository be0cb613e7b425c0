// Where drawing plugs into the frame. The director calls beginFrame() before it visits the running scene
// and endFrame() after; between them every visible node's draw() runs with its model-view matrix on top
// of Director::getMatrixStack() and the projection in Director::getProjectionMatrix(). With no hook set
// (the null path) the tree is still visited and transformed, and nothing is drawn.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

class RenderHook {
public:
    virtual ~RenderHook() = default;

    // Start of the drawing part of a frame (clear, viewport, projection).
    virtual void beginFrame() {}
    // End of the drawing part of a frame (flush, present or read back).
    virtual void endFrame() {}
    // Fills `rect` (node space, under the current model-view) with `color` (straight alpha). Colour
    // layers draw through this.
    virtual void drawSolidRect(const Rect& rect, const Color4B& color) {}
    // Puts the GL state that frames rely on to the engine's defaults (a new GL context has other ones).
    virtual void setGLDefaults() {}
};

}  // namespace eng
