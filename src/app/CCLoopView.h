// A scrolling layer whose content wraps around (offsets a whole loop size apart show the same picture):
// drags and flings go on endlessly, it snaps to the item pitch at rest, moves to a chosen item the short
// way across the wrap, reports taps and long presses to its delegate, and clips its content to its
// rectangle. The delegate is not owned. Main thread only.
#pragma once

#include "app/CCClipNode.h"
#include "engine/base/Geometry.h"
#include "engine/input/GestureLayer.h"

class CCLoopView;

class CLoopViewDelegate {
public:
    virtual ~CLoopViewDelegate() = default;
    // The offset changed.
    virtual void loopViewDidScroll(CCLoopView* view) = 0;
    // An animated scroll ended.
    virtual void loopViewScrollFinish(CCLoopView* view) {}
    // A snapped offset coordinate on `axis` ('x' or 'y'); the result replaces it.
    virtual float loopViewDidSelected(CCLoopView* view, float value, char axis) { return value; }
    // The index of the item to select for a tap at `point` (the view's space).
    virtual unsigned loopViewDidSelectedInTouchPoint(CCLoopView* view, const eng::Point& point) = 0;
    // A long press at the touch-begin point.
    virtual void longTap(CCLoopView* view, const eng::Point& point) = 0;
};

class CCLoopView : public eng::GestureLayer {
public:
    // Scroll directions.
    enum nDirection : int { kDirectionHorizontal = 0, kDirectionVertical = 1, kDirectionBoth = 2 };
    // Seconds of an animated offset change; a tap moves no farther than this (inches).
    static constexpr float kAnimatedSeconds = 0.15f;
    static constexpr float kTapInches = 7.0f / 160.0f;
    // Fling: the velocity keeps this share each frame and stops at this many points a frame.
    static constexpr float kDeceleration = 0.95f;
    static constexpr float kStopVelocity = 1.0f;
    // A long press is cancelled by moving this far (squared points, about 14.1 points).
    static constexpr float kLongTapCancelSquared = 200.0f;

    CCLoopView();
    static CCLoopView* create();
    bool init() override;

    eng::Layer* pContainer() const { return mContainer; }
    void setDelegate(CLoopViewDelegate* delegate) { mDelegate = delegate; }

    // The visible size (also the content size).
    void setViewSize(const eng::Size& size);
    const eng::Size& getViewSize() const { return mViewSize; }
    // The wrap period on each axis; an axis shorter than one point does not wrap.
    void setLoopSize(const eng::Size& size) { mLoopSize = size; }
    const eng::Size& getLoopSize() const { return mLoopSize; }
    // The item pitch in points; 0 = no snapping and index 0.
    void setSelectSize(int pitch) { mSelectSize = pitch; }
    int getSelectSize() const { return mSelectSize; }
    void setDirection(int direction) { mDirection = direction; }
    int getDirection() const { return mDirection; }
    bool isDragging() const { return mDragging; }
    bool isTouchMoved() const { return mTouchMoved; }
    void setClipping(bool clipping) { mClipping = clipping; }

    int getSelectIndex() const;
    void setSelectIndex(unsigned index, bool animated);
    // The delegate's item for a tap at `point`; 0 without a delegate.
    unsigned getSelectIndexToPos(const eng::Point& point);

    void setContentOffset(const eng::Point& offset, bool animated);
    void setContentOffsetInDuration(const eng::Point& offset, float seconds);
    // Snaps the offset to the pitch (through the delegate's choice).
    void relocateContainer(bool animated);

    void setLongTapEnable(bool on, float seconds);
    bool getLongTapEnable() const;

    // Off also ends any drag.
    void setTouchEnabled(bool enabled) override;
    // The view's rectangle on the screen.
    eng::Rect getViewRect() const;
    bool isViewArea(eng::Touch* touch) override;

    bool xtTouchesBegan(const eng::Point& point) override;
    void xtTouchesMoved(const eng::Point& point) override;
    void xtTouchesEnded(const eng::Point& point) override;
    void visit() override;

    // Per-frame reports and steps (scheduled by the view itself).
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll();
    void deaccelerateScrolling(float dt);
    void longTapTimer(float dt);

    // Wrapping into one period, and snapping to the nearer pitch multiple (a tie goes to the lower).
    static float _calcFixFloat(float value, float period);
    static float _calcFlipFloat(float value, float pitch);

private:
    static constexpr int kMotionDecelerating = 1;
    static constexpr int kMotionAnimated = 2;
    // Tag of the animated-scroll sequence on the container.
    static constexpr int kScrollActionTag = 0x4c56;

    void _setPosition(const eng::Point& position);
    void _movePosition(const eng::Point& delta);
    void BeginLongTap();
    void EndLongTap();
    void FireLongTap();
    void LongTapCancelTest();
    bool IsOnView(const eng::Point& point) const;

    eng::Layer* mContainer = nullptr;
    eng::Size mViewSize;
    eng::Size mLoopSize;
    eng::Point mTouchBegin;
    eng::Point mLastTouch;
    eng::Point mScrollDistance;
    int mDirection = kDirectionHorizontal;
    bool mTouchMoved = false;
    bool mDragging = false;
    bool mClipping = true;
    CCClipScissor mScissor;
    int mSelectSize = 0;
    CLoopViewDelegate* mDelegate = nullptr;
    eng::Point mLongTapStart;
    bool mTouchClosed = true;
    bool mLongTapEnabled = false;
    int mMotion = 0;
    float mLongTapElapsed = 0.0f;
    float mLongTapSeconds = 0.0f;
};
