// The zooming scroll view of the battle camera: a layer that shows a container node through a window
// of its view size, at a content offset (the container's position) and a zoom (its scale). One finger
// drags it and lets it glide on; two fingers pinch, zooming about their midpoint. The view's own drag,
// glide and pinch keep the window inside the bounded content area and the zoom inside its range; the
// setters place exactly what they are given (the game drives the camera itself). The glide's speed is
// the last move's, taken as one frame's motion (the host feeds one move per frame).
#pragma once

#include <map>
#include <vector>

#include "engine/scene/Layer.h"

namespace eng::ui {

enum class PinchDirection { Vertical = 0, Horizontal = 1, Both = 2 };

// Along which axes a pinch's zoom centre is held inside the pinch offset area.
enum class PinchOffsetKind { None = 0, ClampX = 1, ClampY = 2, ClampBoth = 3 };

class PinchScrollView : public Layer {
public:
    // Movement (points) before a finger's motion counts as a drag.
    static constexpr float kDragSlop = 4.0f;
    // The glide keeps this share of its speed per 1/60 s and stops below the minimum speed.
    static constexpr float kDecelerationPerFrame = 0.95f;
    static constexpr float kMinGlideSpeed = 10.0f;
    // Zoom range of a view that was given none.
    static constexpr float kDefaultMinScale = 0.5f;
    static constexpr float kDefaultMaxScale = 2.0f;
    static constexpr float kBounceSeconds = 0.3f;
    // Share of a drag's motion applied past the content area while bouncing is on.
    static constexpr float kOverPullFactor = 0.5f;

    PinchScrollView();
    ~PinchScrollView() override;
    // A view of `viewSize` over `container` (a new empty node when null).
    static PinchScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container);

    void setViewSize(const Size& size) {
        mViewSize = size;
        setContentSize(size);
    }
    const Size& getViewSize() const { return mViewSize; }
    Node* getContainer() const { return mContainer; }
    void setContainer(Node* container);
    void setDirection(PinchDirection direction) { mDirection = direction; }
    PinchDirection getDirection() const { return mDirection; }
    // With bounce on, a drag may pull the window past the content area (at half speed) and it springs
    // back when released; off (the default), it stops at the area's edge.
    void setBounceable(bool bounce) { mBounceable = bounce; }
    bool isBounceable() const { return mBounceable; }
    bool isBouncing() const { return mBouncing; }

    void setContentOffset(const Point& offset);
    Point getContentOffset() const;
    // Zoom about the view's centre, clamped to the zoom range.
    void setZoomScale(float zoom);
    float getZoomScale() const;
    // Zoom (clamped to the range) keeping `viewPoint` (in the view's space) over the same content.
    void setZoomScaleEx(const Point& viewPoint, float zoom);
    // The zoom range; setting one end past the other moves both.
    void minScale(float zoom);
    float minScale() const { return mMinScale; }
    void maxScale(float zoom);
    float maxScale() const { return mMaxScale; }

    // The container rectangle the window must stay inside during the view's own movement; an empty
    // rectangle bounds nothing.
    void setContentSizeMinMax(const Rect& area) { mContentArea = area; }
    const Rect& getContentSizeMinMax() const { return mContentArea; }
    void setPinchOffsetArea(PinchOffsetKind kind, const Rect& area);
    void setPinchOffsetArea(int kind, const Rect& area);
    PinchOffsetKind getPinchOffsetKind() const { return mPinchKind; }
    const Rect& getPinchOffsetArea() const { return mPinchArea; }

    // Stops the container's actions.
    void stopAllActionsEx();
    // Stops the glide after a drag.
    void stopScrolling();
    bool isDecelerating() const { return mGliding; }
    // True while a finger drags the view.
    bool isDragging() const { return mDragging; }
    bool isPinching() const { return mTouches.size() >= 2; }

    // The offset moved to keep the window inside the content area at `zoom`.
    Point boundedOffset(const Point& offset, float zoom) const;

    void touchesBegan(const std::vector<Touch*>& touches) override;
    void touchesMoved(const std::vector<Touch*>& touches) override;
    void touchesEnded(const std::vector<Touch*>& touches) override;
    void touchesCancelled(const std::vector<Touch*>& touches) override;
    void update(float dt) override;

private:
    void startPinch();
    void touchesGone(const std::vector<Touch*>& touches);
    Point pinchCentre() const;
    float pinchDistance() const;

    Node* mContainer = nullptr;
    Size mViewSize;
    PinchDirection mDirection = PinchDirection::Both;
    bool mBounceable = false;
    float mMinScale = kDefaultMinScale;
    float mMaxScale = kDefaultMaxScale;
    Rect mContentArea;
    PinchOffsetKind mPinchKind = PinchOffsetKind::None;
    Rect mPinchArea;

    // Fingers on the view, by id, in the view's space.
    std::map<int, Point> mTouches;
    bool mDragging = false;
    bool mGliding = false;
    bool mBouncing = false;
    Point mBounceFrom;
    float mBounceElapsed = 0.0f;
    Point mVelocity;
    Point mDragStart;
    float mPinchStartDistance = 0.0f;
    float mPinchStartZoom = 1.0f;
};

}  // namespace eng::ui
