// The battle camera's view: offsets, zoom about a point, bounds, drags with a glide, and pinches.
#include "engine/ui/PinchScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"

namespace eng::ui {

namespace {

// Moves and scales one container node inside a fixed view, where a content point p appears at
// offset + p * zoom. Touches are kept by id in mTouches: one finger drags, two pinch, and further
// ones are ignored. When the last finger leaves, touchesGone starts either a glide or a bounce
// back to the bounds, and update then advances it frame by frame. Drags, pinches and glides pass
// their offsets through boundedOffset, while the public setters apply theirs without bounds.
constexpr float kFrameSeconds = 1.0f / 60.0f;

// Keeps the window [-offset / zoom, (view - offset) / zoom] inside [low, high] along one axis; a
// window wider than the area is centred on it.
float BoundAxis(float offset, float zoom, float view, float low, float high) {
    // These are the offsets that put the low edge at 0 and the high edge at the view's end. With
    // area 0..1000, view 400 and zoom 1 the range is -600..0, so 50 becomes 0.
    const float most = -low * zoom;
    const float least = view - high * zoom;
    // Must come before std::clamp, which is undefined when its lower limit exceeds the upper. With
    // area 0..300 and view 400 the limits are 100 and 0, giving the centred offset 50.
    if (least > most) return (least + most) * 0.5f;
    return std::clamp(offset, least, most);
}

}  // namespace

PinchScrollView::PinchScrollView() = default;

PinchScrollView::~PinchScrollView() {
    if (mContainer != nullptr) mContainer->release();
}

PinchScrollView* PinchScrollView::create(const Size& viewSize, Node* container) {
    return MakeInitialized<PinchScrollView>(
        [&](PinchScrollView* view) { return view->initWithViewSize(viewSize, container); });
}

bool PinchScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    setViewSize(viewSize);
    // A null container is replaced by an empty node, because the other methods use mContainer
    // without a check.
    setContainer(container != nullptr ? container : Node::create());
    setTouchMode(TouchMode::AllAtOnce);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void PinchScrollView::setContainer(Node* container) {
    // Setting the current container again must do nothing, or it would be released and then used.
    if (container == nullptr || container == mContainer) return;
    if (mContainer != nullptr) {
        removeChild(mContainer);
        mContainer->release();
    }
    mContainer = container;
    // The view holds its own reference besides the parent's; it is given back when the container
    // is replaced or in the destructor.
    mContainer->retain();
    mContainer->ignoreAnchorPointForPosition(false);
    // With the anchor at the origin, the node's position is the content offset itself, and scaling
    // leaves that corner in place. The zoom and bounds arithmetic relies on both.
    mContainer->setAnchorPoint(Point());
    addChild(mContainer);
}

void PinchScrollView::setContentOffset(const Point& offset) {
    mContainer->setPosition(offset);
}

Point PinchScrollView::getContentOffset() const {
    return mContainer->getPosition();
}

float PinchScrollView::getZoomScale() const {
    return mContainer->getScale();
}

void PinchScrollView::setZoomScale(float zoom) {
    setZoomScaleEx(Point(mViewSize.width * 0.5f, mViewSize.height * 0.5f), zoom);
}

// Zooms while keeping the content under viewPoint still. With offset -100, zoom 1 and point 200,
// the content there is 300; at zoom 2 the offset becomes 200 - 600 = -400.
void PinchScrollView::setZoomScaleEx(const Point& viewPoint, float zoom) {
    const float old = getZoomScale();
    const float next = std::clamp(zoom, mMinScale, mMaxScale);
    // A scale of zero would make the division below fail, so only the scale is set.
    if (old <= 0.0f) {
        mContainer->setScale(next);
        return;
    }
    const Point content = (viewPoint - getContentOffset()) / old;
    mContainer->setScale(next);
    setContentOffset(viewPoint - content * next);
}

// Pulls the other limit along so that minimum never exceeds maximum, as std::clamp in
// setZoomScaleEx needs. The current zoom changes only at the next zoom call.
void PinchScrollView::minScale(float zoom) {
    mMinScale = zoom;
    mMaxScale = std::max(mMaxScale, zoom);
}

void PinchScrollView::maxScale(float zoom) {
    mMaxScale = zoom;
    mMinScale = std::min(mMinScale, zoom);
}

void PinchScrollView::setPinchOffsetArea(PinchOffsetKind kind, const Rect& area) {
    mPinchKind = kind;
    mPinchArea = area;
}

void PinchScrollView::setPinchOffsetArea(int kind, const Rect& area) {
    const bool known = kind >= static_cast<int>(PinchOffsetKind::None) &&
                       kind <= static_cast<int>(PinchOffsetKind::ClampBoth);
    setPinchOffsetArea(known ? static_cast<PinchOffsetKind>(kind) : PinchOffsetKind::None, area);
}

void PinchScrollView::stopAllActionsEx() {
    mContainer->stopAllActions();
}

void PinchScrollView::stopScrolling() {
    mGliding = false;
    mBouncing = false;
    mVelocity = Point();
}

Point PinchScrollView::boundedOffset(const Point& offset, float zoom) const {
    // An area without width or height means no bounds.
    if (mContentArea.size.width <= 0.0f || mContentArea.size.height <= 0.0f) return offset;
    return Point(BoundAxis(offset.x, zoom, mViewSize.width, mContentArea.getMinX(), mContentArea.getMaxX()),
                 BoundAxis(offset.y, zoom, mViewSize.height, mContentArea.getMinY(), mContentArea.getMaxY()));
}

// Needs two entries in mTouches. Clamping moves only the point zoomed about, not the stored
// touches.
Point PinchScrollView::pinchCentre() const {
    auto it = mTouches.begin();
    const Point first = it->second;
    const Point second = std::next(it)->second;
    Point centre = (first + second) * 0.5f;
    const bool clampX = mPinchKind == PinchOffsetKind::ClampX || mPinchKind == PinchOffsetKind::ClampBoth;
    const bool clampY = mPinchKind == PinchOffsetKind::ClampY || mPinchKind == PinchOffsetKind::ClampBoth;
    if (clampX) centre.x = std::clamp(centre.x, mPinchArea.getMinX(), mPinchArea.getMaxX());
    if (clampY) centre.y = std::clamp(centre.y, mPinchArea.getMinY(), mPinchArea.getMaxY());
    return centre;
}

float PinchScrollView::pinchDistance() const {
    auto it = mTouches.begin();
    return it->second.distance(std::next(it)->second);
}

void PinchScrollView::startPinch() {
    mDragging = false;
    // The zoom is later computed from this starting distance and scale, so rounding does not build
    // up from move to move.
    mPinchStartDistance = pinchDistance();
    mPinchStartZoom = getZoomScale();
}

void PinchScrollView::touchesBegan(const std::vector<Touch*>& touches) {
    if (!isVisible()) return;
    for (Touch* touch : touches) {
        if (mTouches.size() >= 2) break;
        const Point local = convertToNodeSpace(touch->getLocation());
        // A touch that starts outside the view is never stored, so its later moves are skipped.
        if (!Rect(Point(), mViewSize).containsPoint(local)) continue;
        mTouches[touch->getID()] = local;
        stopScrolling();
        if (mTouches.size() == 1) {
            mDragStart = local;
            mVelocity = Point();
        } else {
            startPinch();
        }
    }
}

void PinchScrollView::touchesMoved(const std::vector<Touch*>& touches) {
    for (Touch* touch : touches) {
        auto it = mTouches.find(touch->getID());
        if (it == mTouches.end()) continue;
        const Point local = convertToNodeSpace(touch->getLocation());
        const Point previous = it->second;
        // Stored even during a pinch or below the slop, so a drag begins with only its latest step
        // instead of jumping by the whole distance. The pinch itself is worked out once after the
        // loop, when both fingers are up to date.
        it->second = local;
        if (mTouches.size() >= 2) continue;
        if (!mDragging && local.distance(mDragStart) < kDragSlop) continue;
        mDragging = true;
        Point delta = local - previous;
        if (mDirection == PinchDirection::Horizontal) delta.y = 0.0f;
        if (mDirection == PinchDirection::Vertical) delta.x = 0.0f;
        const Point wanted = getContentOffset() + delta;
        const Point bounded = boundedOffset(wanted, getZoomScale());
        // Past the bounds the content follows at a reduced rate, and the speed is cleared so that
        // release leads to a bounce, not a glide.
        if (mBounceable && bounded != wanted) {
            setContentOffset(getContentOffset() + delta * kOverPullFactor);
            mVelocity = Point();
        } else {
            setContentOffset(bounded);
            // Takes one move as one frame's travel: 5 units give 300 units per second.
            mVelocity = delta / kFrameSeconds;
        }
    }
    // Fingers that started on the same point give no ratio to divide by.
    if (mTouches.size() >= 2 && mPinchStartDistance > 0.0f) {
        const float zoom = mPinchStartZoom * pinchDistance() / mPinchStartDistance;
        setZoomScaleEx(pinchCentre(), zoom);
        // Holding the pinch centre still can push the view past the content's edge, above all when
        // zooming out, so the offset is bounded again.
        setContentOffset(boundedOffset(getContentOffset(), getZoomScale()));
    }
}

void PinchScrollView::touchesGone(const std::vector<Touch*>& touches) {
    // Read before the touches are erased, since the answer depends on them.
    const bool wasPinching = isPinching();
    for (Touch* touch : touches) mTouches.erase(touch->getID());
    if (wasPinching) {
        // The finger left after a pinch starts a fresh drag without a jump.
        mDragging = false;
        mVelocity = Point();
        if (!mTouches.empty()) mDragStart = mTouches.begin()->second;
        return;
    }
    if (mTouches.empty()) {
        mGliding = mDragging && mVelocity.length() >= kMinGlideSpeed;
        mDragging = false;
        // Also catches a finger that stopped a bounce halfway: lifting it starts the bounce anew
        // from there.
        if (boundedOffset(getContentOffset(), getZoomScale()) != getContentOffset()) {
            mGliding = false;
            mBouncing = true;
            mBounceFrom = getContentOffset();
            mBounceElapsed = 0.0f;
        }
    }
}

void PinchScrollView::touchesEnded(const std::vector<Touch*>& touches) {
    touchesGone(touches);
}

void PinchScrollView::touchesCancelled(const std::vector<Touch*>& touches) {
    touchesGone(touches);
    // Comes after touchesGone, which may have just started a glide.
    stopScrolling();
}

void PinchScrollView::update(float dt) {
    if (mBouncing) {
        mBounceElapsed += dt;
        const float t = std::min(mBounceElapsed / kBounceSeconds, 1.0f);
        // Worked out anew from the starting offset, so the target stays right if the zoom changes
        // during the bounce.
        const Point to = boundedOffset(mBounceFrom, getZoomScale());
        setContentOffset(mBounceFrom.lerp(to, t));
        if (t >= 1.0f) mBouncing = false;
        return;
    }
    if (!mGliding) return;
    const Point before = getContentOffset();
    setContentOffset(boundedOffset(before + mVelocity * dt, getZoomScale()));
    // Scales the slowdown to the real frame time: a frame of 1/30 s applies the factor twice, so
    // the glide slows alike at other frame rates.
    mVelocity = mVelocity * std::pow(kDecelerationPerFrame, dt / kFrameSeconds);
    if (mVelocity.length() < kMinGlideSpeed || getContentOffset() == before) stopScrolling();
}

}  // namespace eng::ui
