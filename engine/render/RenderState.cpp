/*
 * Keeps the stack of render targets and sends the top one's viewport and scissor to GL on each
 * push and pop. The scissor setters record design units on the current target before sending
 * pixels, so a target that becomes current again is reapplied from its own record. ScissorClip has
 * a stack of its own holding the scissor found by each push. Every clip push needs its pop in the
 * same target, even when the push returned false.
 */
#include "engine/render/RenderState.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {

struct SavedClip {
    bool enabled;
    Rect rect;
    // Target stack depth at the push, compared in pop so that a scissor saved for one target is
    // not put onto another.
    size_t targetDepth;
};

std::vector<SavedClip>& ClipStack() {
    static std::vector<SavedClip> stack;
    return stack;
}

}  // namespace

RenderState& RenderState::instance() {
    static RenderState state;
    return state;
}

// The screen's entry exists from the start and popTarget() refuses to remove it, so front() and
// back() are always valid.
RenderState::RenderState() : mTargets(1) {}

const Mat4& RenderState::getModelView() const {
    return Director::instance().getMatrixStack().top();
}

void RenderState::pushTarget(const RenderTarget& target) {
    mTargets.push_back(target);
    applyTarget();
}

void RenderState::popTarget() {
    if (mTargets.size() <= 1) {
        LogError("RenderState: render target pop without a push");
        return;
    }
    mTargets.pop_back();
    applyTarget();
}

void RenderState::applyTarget() {
    const RenderTarget& target = mTargets.back();
    Renderer* renderer = Renderer::get();
    renderer->viewport(target.viewportX, target.viewportY, target.viewportWidth, target.viewportHeight);
    renderer->setScissorEnabled(target.scissorEnabled);
    if (target.scissorEnabled) setScissorInPoints(target.scissorRect);
}

void RenderState::setScissorEnabled(bool enabled) {
    mTargets.back().scissorEnabled = enabled;
    Renderer::get()->setScissorEnabled(enabled);
}

// Each edge is rounded by itself and the size is their difference, so clips sharing an edge leave
// no gap. With origin 10 and scale 0.5, x from 3 to 8 maps to 11.5 and 14, giving pixels 12 to 14,
// width 2.
void RenderState::setScissorInPoints(const Rect& rect) {
    RenderTarget& target = mTargets.back();
    target.scissorRect = rect;
    // Whole pixels covering the rectangle's edges as the view maps them.
    float left = std::floor(target.originX + rect.getMinX() * target.scaleX + 0.5f);
    float bottom = std::floor(target.originY + rect.getMinY() * target.scaleY + 0.5f);
    float right = std::floor(target.originX + rect.getMaxX() * target.scaleX + 0.5f);
    float top = std::floor(target.originY + rect.getMaxY() * target.scaleY + 0.5f);
    Renderer::get()->scissor(static_cast<int>(left), static_cast<int>(bottom),
                             static_cast<int>(std::fmax(0.0f, right - left)),
                             static_cast<int>(std::fmax(0.0f, top - bottom)));
}

bool ScissorClip::push(const Rect& rect) {
    RenderState& state = RenderState::instance();
    // Saved before any return, so pop has an entry to take even when nothing is visible.
    ClipStack().push_back({state.isScissorEnabled(), state.getScissorRect(), state.getTargetDepth()});
    Rect clip = rect.standardized();
    if (state.isScissorEnabled()) {
        const Rect& outer = state.getScissorRect();
        // An empty common part draws nothing; the enclosing clip must not be widened to this one.
        if (!clip.intersectsRect(outer)) return false;
        clip = clip.intersection(outer);
        if (clip.size.width <= 0.0f || clip.size.height <= 0.0f) return false;
    }
    if (clip.size.width <= 0.0f || clip.size.height <= 0.0f) return false;
    if (!state.isScissorEnabled()) state.setScissorEnabled(true);
    state.setScissorInPoints(clip);
    return true;
}

void ScissorClip::pop() {
    if (ClipStack().empty()) {
        LogError("ScissorClip: pop without a push");
        return;
    }
    SavedClip saved = ClipStack().back();
    ClipStack().pop_back();
    RenderState& state = RenderState::instance();
    if (saved.targetDepth != state.getTargetDepth()) {
        LogError("ScissorClip: pop in another render target than its push");
        return;
    }
    if (saved.enabled) {
        state.setScissorEnabled(true);
        state.setScissorInPoints(saved.rect);
    } else {
        // The inner rectangle stays recorded on the target, but push ignores it while the scissor
        // is off.
        state.setScissorEnabled(false);
    }
}

size_t ScissorClip::getDepth() {
    return ClipStack().size();
}

}  // namespace eng
