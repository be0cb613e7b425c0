// What the drawing code needs to know about where it draws: a stack of render targets (the screen at the
// bottom, then each render texture being drawn into), each with its projection, viewport, mapping from
// design units to its pixels and scissor in design units. The model-view matrix is the top of the
// director's matrix stack. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"

namespace eng {

struct RenderTarget {
    Mat4 projection;
    // Viewport in frame-buffer pixels.
    int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
    // pixel = origin + design point x scale (the view's fit of the design resolution).
    float scaleX = 1.0f, scaleY = 1.0f;
    float originX = 0.0f, originY = 0.0f;
    // Scissor of this target, in design units.
    bool scissorEnabled = false;
    Rect scissorRect;
};

class RenderState {
public:
    static RenderState& instance();

    const RenderTarget& getTarget() const { return mTargets.back(); }
    // Replaces the screen's target (the director sets it for the design resolution and fit).
    void setScreenTarget(const RenderTarget& target) { mTargets.front() = target; }
    const RenderTarget& getScreenTarget() const { return mTargets.front(); }
    // A render texture begins and ends: the viewport and scissor of the target below come back at the pop.
    void pushTarget(const RenderTarget& target);
    void popTarget();
    size_t getTargetDepth() const { return mTargets.size(); }

    const Mat4& getProjection() const { return mTargets.back().projection; }
    // The director's model-view top: the transform of the node being drawn.
    const Mat4& getModelView() const;
    // Projection x model-view, for the built-in matrix uniform.
    Mat4 getModelViewProjection() const { return getProjection() * getModelView(); }

    // Scissor of the current target in design units (applied through the target's mapping).
    bool isScissorEnabled() const { return mTargets.back().scissorEnabled; }
    const Rect& getScissorRect() const { return mTargets.back().scissorRect; }
    void setScissorEnabled(bool enabled);
    void setScissorInPoints(const Rect& rect);

private:
    RenderState();
    // Puts the current target's viewport and scissor into GL.
    void applyTarget();

    std::vector<RenderTarget> mTargets;
};

// Nested clipping in design units: each push intersects with the enclosing clip and pop restores it.
class ScissorClip {
public:
    // Clips to `rect` (design units) within any enclosing clip. False when nothing of it is visible: the
    // caller then draws nothing inside, and still calls pop().
    static bool push(const Rect& rect);
    static void pop();
    static size_t getDepth();
};

}  // namespace eng
