// A touch layer that turns touches into single-touch calls with points in the layer's space, and
// recognises tap, double tap, long tap, swipe and (with a second finger) pinch. Before it accepts a
// touch it asks the overridable view-area test. It registers one-by-one and swallowing; its priority
// and mode can be changed like any layer's. Gesture timing runs on real time (not the game speed).
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace eng {

class GestureLayer : public Layer {
public:
    enum class SwipeDirection { Left, Right, Up, Down };

    // A tap: released within this time, having moved less than kTapSlop.
    static constexpr float kTapMaxSeconds = 0.3f;
    static constexpr float kTapSlop = 10.0f;
    // A second tap within this time of the first (and within kDoubleTapDistance) is a double tap.
    static constexpr float kDoubleTapSeconds = 0.3f;
    static constexpr float kDoubleTapDistance = 30.0f;
    // Held still this long: a long tap (once per touch).
    static constexpr float kLongTapSeconds = 0.5f;
    // A swipe: at least this far, released within kSwipeMaxSeconds.
    static constexpr float kSwipeMinDistance = 50.0f;
    static constexpr float kSwipeMaxSeconds = 0.5f;

    static GestureLayer* create();
    bool init() override;
    ~GestureLayer() override;

    // The single-touch calls (points in the layer's space). Answering false to began declines the
    // touch, so it goes on to the handlers below.
    virtual bool xtTouchesBegan(const Point& point) { return true; }
    virtual void xtTouchesMoved(const Point& point) {}
    virtual void xtTouchesEnded(const Point& point) {}
    // A cancelled touch ends like a lifted one unless overridden.
    virtual void xtTouchesCancelled(const Point& point) { xtTouchesEnded(point); }
    // Gestures, after the single-touch call that ends them.
    virtual void xtTapGesture(const Point& point) {}
    virtual void xtDoubleTapGesture(const Point& point) {}
    virtual void xtLongTapGesture(const Point& point) {}
    virtual void xtSwipeGesture(SwipeDirection direction, float distance, float seconds) {}
    // Finger distance relative to the distance when the second finger came down.
    virtual void xtPinchGesture(float scale) {}

    // Asked before a touch is accepted; by default the layer must be visible.
    virtual bool isViewArea(Touch* touch) { return isVisible(); }

    // Where the current (or last) touch began and where it is now, in the layer's space.
    const Point& getTouchBeginPoint() const { return mBeginPoint; }
    const Point& getTouchPoint() const { return mTouchPoint; }
    bool isTouching() const { return mPrimaryId >= 0; }

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void onEnter() override;
    void onExit() override;

private:
    static constexpr int kNoTouch = -1;

    void tick();
    void finishPrimary(const Point& point, bool cancelled);
    float pinchDistance() const;

    int mPrimaryId = kNoTouch;
    int mSecondId = kNoTouch;
    Point mBeginPoint;
    Point mTouchPoint;
    Point mSecondPoint;
    float mPinchStartDistance = 0.0f;
    bool mMoved = false;
    bool mLongTapFired = false;
    double mClock = 0.0;
    double mBeginTime = 0.0;
    double mLastTapTime = -1.0;
    Point mLastTapPoint;
};

}  // namespace eng
