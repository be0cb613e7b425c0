/*
 * Turns a node's own rectangle into a screen rectangle and holds it as the scissor while the
 * children draw. visit runs beforeDraw, then the children and the node itself, then afterDraw.
 * CCClipScissor carries the enclosing rectangle from Begin to End, so the two calls must stay
 * paired. While clipping is on, the rectangle is worked out anew at each visit.
 */
#include "app/CCClipNode.h"

#include <algorithm>

#include "engine/render/RenderState.h"
#include "engine/scene/Director.h"
#include "engine/scene/MatrixStack.h"

CCClipNode* CCClipNode::create() {
    return eng::CreateInitialized<CCClipNode>();
}

bool CCClipNode::init() {
    if (!eng::Node::init()) return false;
    mViewSize = eng::Rect(0.0f, 0.0f, 0.0f, 0.0f);
    mClip = false;
    mScissor = CCClipScissor();
    return true;
}

eng::Rect CCClipNodeViewRect(const eng::Node* node, const eng::Rect& rect) {
    eng::Point origin = node->convertToWorldSpace(rect.origin);
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Starts at the node itself, so its own scale counts along with that of its ancestors.
    for (const eng::Node* n = node; n != nullptr; n = n->getParent()) {
        scaleX *= n->getScaleX();
        scaleY *= n->getScaleY();
    }
    // A negative scale makes the rectangle run left from the origin. With world x 300, width 100
    // and scale -2, the origin becomes 100 and the scale 2, which covers 100 to 300.
    if (scaleX < 0.0f) {
        origin.x += rect.size.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0.0f) {
        origin.y += rect.size.height * scaleY;
        scaleY = -scaleY;
    }
    return eng::Rect(origin.x, origin.y, rect.size.width * scaleX, rect.size.height * scaleY);
}

eng::Rect CCClipNode::getViewRect() const {
    return CCClipNodeViewRect(this, mViewSize);
}

bool CCClipScissor::Begin(const eng::Rect& frame) {
    eng::RenderState& state = eng::RenderState::instance();
    restore = false;
    drawInside = true;
    if (state.isScissorEnabled()) {
        restore = true;
        saved = state.getScissorRect();
        const float left = std::max(frame.getMinX(), saved.getMinX());
        const float bottom = std::max(frame.getMinY(), saved.getMinY());
        const float right = std::min(frame.getMaxX(), saved.getMaxX());
        const float top = std::min(frame.getMaxY(), saved.getMaxY());
        // Strict comparisons: rectangles that merely share an edge count as having no overlap.
        if (right > left && top > bottom) {
            state.setScissorInPoints(eng::Rect(left, bottom, right - left, top - bottom));
        } else {
            // Nothing in common: the children would otherwise show across the whole enclosing clip.
            drawInside = false;
        }
    } else {
        state.setScissorEnabled(true);
        state.setScissorInPoints(frame);
    }
    return drawInside;
}

void CCClipScissor::End() {
    eng::RenderState& state = eng::RenderState::instance();
    if (restore) {
        state.setScissorInPoints(saved);
    } else {
        state.setScissorEnabled(false);
    }
}

void CCClipNode::beforeDraw() {
    if (!mClip) return;
    mScissor.Begin(getViewRect());
}

void CCClipNode::afterDraw() {
    if (!mClip) return;
    mScissor.End();
    // beforeDraw skips Begin while clipping is off, so a false left here would keep the children
    // hidden after setClip(false).
    mScissor.drawInside = true;
}

void CCClipNode::visit() {
    if (!isVisible()) return;
    eng::MatrixStack& stack = eng::Director::instance().getMatrixStack();
    stack.push();
    transform();
    beforeDraw();
    if (mScissor.drawInside) {
        const std::vector<eng::Node*>& children = getChildren();
        size_t i = 0;
        // Stops at the first child with z of 0 or more, so it relies on the children being stored
        // in z order.
        for (; i < children.size() && children[i]->getZOrder() < 0; ++i) children[i]->visit();
        draw();
        for (; i < children.size(); ++i) children[i]->visit();
    }
    afterDraw();
    stack.pop();
}
