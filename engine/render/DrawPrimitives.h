// The engine's drawing primitives: solid rectangles in node space, which colour layers fill through,
// drawn with the shader cache's position-colour program. Init readies that program in the current GL
// context (at start and again after a context loss); drawing builds it on demand otherwise.
// Main thread only.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

class DrawPrimitives {
public:
    DrawPrimitives() = delete;

    // Builds (or finds rebuilt) the primitives' program in the current context; false, logged, when it
    // cannot be linked.
    static bool init();
    // Fills `rect` (node space, under the current model-view) with `color` (straight alpha), blended
    // premultiplied like every premultiplied picture.
    static void drawSolidRect(const Rect& rect, const Color4B& color);
};

}  // namespace eng
