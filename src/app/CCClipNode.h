// A node that cuts its children's drawing to a rectangle with the scissor test. Inside an enclosing
// scissor (another clip node, a clipping widget) it draws only where both overlap, draws no children
// when they do not overlap at all, and puts the enclosing rectangle back afterwards. Main thread only.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

// Scissor set-up and restore shared by the clip node and the looping carousel.
struct CCClipScissor {
    // An enclosing scissor was on and is put back at End.
    bool restore = false;
    // False while the frame and the enclosing scissor have nothing in common.
    bool drawInside = true;
    eng::Rect saved;
    // Returns false when nothing inside `frame` can show.
    bool Begin(const eng::Rect& frame);
    void End();
};

class CCClipNode : public eng::Node {
public:
    static CCClipNode* create();
    // Clip rectangle (0, 0, 0, 0) and clipping off.
    bool init() override;

    void setClip(bool clip) { mClip = clip; }
    bool isClip() const { return mClip; }
    // The clip rectangle in the node's own space.
    void setViewSize(const eng::Rect& rect) { mViewSize = rect; }
    const eng::Rect& getViewSize() const { return mViewSize; }
    // The clip rectangle on the screen (design units): mirrored scales give a positive size starting at
    // the mirrored edge.
    eng::Rect getViewRect() const;

    // Children with negative z, the node itself and the rest, in stored child order, between the
    // scissor set-up and its restore.
    void visit() override;
    // Sets the scissor while clipping is on; remembers an enclosing scissor to put back.
    void beforeDraw();
    // Puts the enclosing scissor back, or switches the scissor test off.
    void afterDraw();

private:
    eng::Rect mViewSize;
    bool mClip = false;
    // The enclosing scissor of the current draw and whether anything inside can show.
    CCClipScissor mScissor;
};

// The clip rectangle of `node`'s own-space rectangle `rect` on the screen, as the clip node and the
// looping carousel compute it.
eng::Rect CCClipNodeViewRect(const eng::Node* node, const eng::Rect& rect);
