/*
 * Scrolls a container layer by its position, which is the scroll offset, and folds that offset
 * back into one loop period. Touches arrive through xtTouchesBegan, xtTouchesMoved and
 * xtTouchesEnded; a release turns into either a tap selection or a fling, and both lead to an
 * offset on the item pitch through setContentOffset and relocateContainer. Scheduled steps carry
 * the fling, the animated scroll reports and the long press timer. They share mMotion, whose bits
 * tell which movement is running, and mTouchClosed, which makes the rest of a touch count for
 * nothing. The delegate hears of offset changes and may adjust the snapped value.
 */
#include "app/CCLoopView.h"

#include <cmath>

#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionMotion.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/MatrixStack.h"

namespace {

constexpr float kHalf = 0.5f;
// Negative offsets are lifted by this many periods before wrapping.
constexpr float kWrapLift = 10000.0f;
constexpr char kAxisX = 'x';
constexpr char kAxisY = 'y';

float SquaredLength(const eng::Point& p) {
    return p.x * p.x + p.y * p.y;
}

}  // namespace

CCLoopView::CCLoopView() {
    mTouchClosed = true;
    mLongTapEnabled = false;
    mMotion = 0;
    mLongTapStart = eng::Point(0.0f, 0.0f);
}

CCLoopView* CCLoopView::create() {
    return eng::CreateInitialized<CCLoopView>();
}

bool CCLoopView::init() {
    if (!eng::GestureLayer::init()) return false;
    mDragging = false;
    mTouchMoved = false;
    mScrollDistance = eng::Point(0.0f, 0.0f);
    mDirection = kDirectionHorizontal;
    mContainer = eng::Layer::create();
    // With the anchor at (0, 0) and not ignored, the container's position is its lower left corner
    // and can serve directly as the offset.
    mContainer->ignoreAnchorPointForPosition(false);
    mContainer->setAnchorPoint(eng::Point(0.0f, 0.0f));
    mContainer->setPosition(eng::Point(0.0f, 0.0f));
    addChild(mContainer);
    setTouchEnabled(true);
    setTouchMode(TouchMode::OneByOne);
    mSelectSize = 0;
    mClipping = true;
    return true;
}

void CCLoopView::setViewSize(const eng::Size& size) {
    mViewSize = size;
    setContentSize(size);
}

// Subtracts whole periods, working in double because a lifted value is too large for float to keep
// fine fractions. With period 400, 850 becomes 50; -30 is lifted to 3999970, loses 9999 periods
// and becomes 370.
float CCLoopView::_calcFixFloat(float value, float period) {
    const double whole = std::trunc(static_cast<double>(period));
    // A period under one point cannot wrap: the value stays.
    if (whole < 1.0 || !std::isfinite(value)) return value;
    double v = value;
    if (v < 0.0) v += static_cast<double>(period) * kWrapLift;
    const double q = std::trunc(std::trunc(v) / whole);
    return static_cast<float>(v - q * static_cast<double>(period));
}

// Finds the two pitch multiples around the value and takes the nearer. With pitch 100, 130 gives
// 100 and 170 gives 200, while 150 is a tie and gives 100. A pitch that truncates to 0 or a value
// that is not finite comes back unchanged, which also avoids a division by zero.
float CCLoopView::_calcFlipFloat(float value, float pitch) {
    const double whole = std::trunc(static_cast<double>(pitch));
    if (whole == 0.0 || !std::isfinite(value)) return value;
    const double q = std::trunc(std::trunc(static_cast<double>(value)) / whole);
    const double lo = q * pitch;
    const double hi = (q + 1.0) * pitch;
    return static_cast<float>(value - lo > hi - value ? hi : lo);
}

// The delegate is called after the container has moved, so it reads the wrapped offset.
void CCLoopView::_setPosition(const eng::Point& position) {
    mContainer->setPosition(
        eng::Point(_calcFixFloat(position.x, mLoopSize.width), _calcFixFloat(position.y, mLoopSize.height)));
    if (mDelegate != nullptr) mDelegate->loopViewDidScroll(this);
}

void CCLoopView::_movePosition(const eng::Point& delta) {
    _setPosition(mContainer->getPosition() + delta);
}

// Inverse of the offset used by setSelectIndex: item i sits at loop size minus i times the pitch.
// With loop width 500 and pitch 100, offset 300 gives index 2, and offset 350 gives 1.5, cut to 1.
// Scrolling in both directions has no single index and gives 0.
int CCLoopView::getSelectIndex() const {
    if (mSelectSize == 0) return 0;
    const eng::Point& p = mContainer->getPosition();
    const float pitch = static_cast<float>(mSelectSize);
    if (mDirection == kDirectionHorizontal) return static_cast<int>((p.x - mLoopSize.width) / -pitch);
    if (mDirection == kDirectionVertical) return static_cast<int>((p.y - mLoopSize.height) / -pitch);
    return 0;
}

unsigned CCLoopView::getSelectIndexToPos(const eng::Point& point) {
    return mDelegate != nullptr ? mDelegate->loopViewDidSelectedInTouchPoint(this, point) : 0u;
}

void CCLoopView::setContentOffset(const eng::Point& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedSeconds);
    } else {
        _setPosition(offset);
    }
}

void CCLoopView::setContentOffsetInDuration(const eng::Point& offset, float seconds) {
    // Stopping the container's actions also drops the closing callback of an earlier scroll, so
    // its schedule and motion bit are cleared by hand. The delegate gets no loopViewScrollFinish
    // for a scroll replaced this way.
    unschedule(eng::ScheduleSelector(&CCLoopView::performedAnimatedScroll));
    mMotion &= ~kMotionAnimated;
    mContainer->stopAllActions();
    eng::FiniteTimeAction* move = nullptr;
    if (offset.x < 0.0f) {
        // Before the wrap: run to the start, jump a loop width on, and finish there, so the way never
        // shows the empty side.
        const float a = SquaredLength(mContainer->getPosition());
        const float b = SquaredLength(offset);
        // Splits the time between the two legs by squared lengths. From (100, 0) to (-50, 0) the
        // share is 10000 / 12500 = 0.8, so 0.15 seconds become 0.12 to reach 0 and 0.03 to go from
        // the loop width to 50 points below it.
        const float share = a != 0.0f ? a / (a + b) : 0.0f;
        move = eng::Sequence::create(
            eng::MoveTo::create(share * seconds, eng::Point(0.0f, offset.y)),
            eng::MoveTo::create(0.0f, eng::Point(mLoopSize.width, offset.y)),
            eng::MoveTo::create((1.0f - share) * seconds, eng::Point(mLoopSize.width + offset.x, offset.y)),
            nullptr);
    } else {
        move = eng::MoveTo::create(seconds, offset);
    }
    eng::Action* scroll = eng::Sequence::create(
        move, eng::CallFunc::create(this, eng::CallFuncSelector(&CCLoopView::stoppedAnimatedScroll)),
        nullptr);
    scroll->setTag(kScrollActionTag);
    mContainer->runAction(scroll);
    mMotion |= kMotionAnimated;
    // A long press counts only while the view is at rest, so a scroll that starts ends the wait.
    unschedule(eng::ScheduleSelector(&CCLoopView::longTapTimer));
    schedule(eng::ScheduleSelector(&CCLoopView::performedAnimatedScroll));
}

// MoveTo changes the container without passing through _setPosition, so the delegate is told of
// the movement from here, step by step.
void CCLoopView::performedAnimatedScroll(float) {
    if (mDragging) {
        unschedule(eng::ScheduleSelector(&CCLoopView::performedAnimatedScroll));
        mMotion &= ~kMotionAnimated;
        return;
    }
    if (mDelegate != nullptr) mDelegate->loopViewDidScroll(this);
}

void CCLoopView::stoppedAnimatedScroll() {
    // The schedule and the motion bit are cleared before the delegate is called. A new scroll
    // started from inside loopViewScrollFinish then keeps its own schedule and bit.
    unschedule(eng::ScheduleSelector(&CCLoopView::performedAnimatedScroll));
    mMotion &= ~kMotionAnimated;
    if (mDelegate != nullptr) {
        mDelegate->loopViewDidScroll(this);
        mDelegate->loopViewScrollFinish(this);
    }
}

void CCLoopView::relocateContainer(bool animated) {
    if (mSelectSize == 0) return;
    const eng::Point p = mContainer->getPosition();
    eng::Point snapped = p;
    const float pitch = static_cast<float>(mSelectSize);
    if (mDirection == kDirectionHorizontal || mDirection == kDirectionBoth) {
        snapped.x = _calcFlipFloat(p.x, pitch);
        if (mDelegate != nullptr) snapped.x = mDelegate->loopViewDidSelected(this, snapped.x, kAxisX);
    }
    if (mDirection == kDirectionVertical || mDirection == kDirectionBoth) {
        snapped.y = _calcFlipFloat(p.y, pitch);
        if (mDelegate != nullptr) snapped.y = mDelegate->loopViewDidSelected(this, snapped.y, kAxisY);
    }
    // Nothing starts when the offset already rests on the chosen value, so a view at rest causes
    // no extra scroll or finish report.
    if (snapped != p) setContentOffset(snapped, animated);
}

void CCLoopView::setSelectIndex(unsigned index, bool animated) {
    eng::Point p = mContainer->getPosition();
    // With loop width 500 and pitch 100, index 2 gives offset 300. Index 7 gives -200, which an
    // animated horizontal scroll reaches through the wrap.
    const float step = static_cast<float>(index * static_cast<unsigned>(mSelectSize));
    if (mDirection == kDirectionHorizontal) p.x = mLoopSize.width - step;
    if (mDirection == kDirectionVertical) p.y = mLoopSize.height - step;
    setContentOffset(p, animated);
    // A fling still running would go on moving the container away from the selected item.
    unschedule(eng::ScheduleSelector(&CCLoopView::deaccelerateScrolling));
    mMotion &= ~kMotionDecelerating;
    relocateContainer(true);
}

// One fling step: moves by the last drag distance, shrinks that distance, then wraps the offset
// through setContentOffset. From 20 points a step, the distance falls to 1 or less after 59 steps,
// and the view then snaps to the pitch. A new touch sets mDragging, which ends the fling at the
// next step.
void CCLoopView::deaccelerateScrolling(float) {
    if (mDragging) {
        unschedule(eng::ScheduleSelector(&CCLoopView::deaccelerateScrolling));
        mMotion &= ~kMotionDecelerating;
        return;
    }
    mContainer->setPosition(mContainer->getPosition() + mScrollDistance);
    if (mDelegate != nullptr) mDelegate->loopViewDidScroll(this);
    mScrollDistance = mScrollDistance * kDeceleration;
    setContentOffset(mContainer->getPosition(), false);
    if (std::fabs(mScrollDistance.x) <= kStopVelocity && std::fabs(mScrollDistance.y) <= kStopVelocity) {
        unschedule(eng::ScheduleSelector(&CCLoopView::deaccelerateScrolling));
        mMotion &= ~kMotionDecelerating;
        relocateContainer(true);
    }
}

void CCLoopView::setLongTapEnable(bool on, float seconds) {
    mLongTapEnabled = on;
    mLongTapSeconds = seconds;
    // Closes a touch in progress, so the new setting takes effect from the next xtTouchesBegan.
    mTouchClosed = true;
}

bool CCLoopView::getLongTapEnable() const {
    return mLongTapEnabled && mMotion == 0;
}

void CCLoopView::BeginLongTap() {
    mTouchClosed = false;
    mLongTapElapsed = 0.0f;
    // A touch that lands on a moving view starts no long press. The start offset is kept so that
    // FireLongTap can undo small movement made during the press.
    if (mMotion == 0) {
        schedule(eng::ScheduleSelector(&CCLoopView::longTapTimer));
        mLongTapStart = mContainer->getPosition();
    } else {
        unschedule(eng::ScheduleSelector(&CCLoopView::longTapTimer));
    }
}

void CCLoopView::EndLongTap() {
    mTouchClosed = true;
    unschedule(eng::ScheduleSelector(&CCLoopView::longTapTimer));
}

void CCLoopView::longTapTimer(float dt) {
    // The timer is scheduled even when long presses are off, so the setting is tested here at each
    // call.
    if (!getLongTapEnable() || mTouchClosed) return;
    mLongTapElapsed += dt;
    if (mLongTapElapsed >= mLongTapSeconds) FireLongTap();
}

void CCLoopView::FireLongTap() {
    // Closing the touch first makes xtTouchesMoved and xtTouchesEnded ignore the rest of it, so
    // lifting the finger after a long press does not also select an item.
    EndLongTap();
    if (mDelegate != nullptr) mDelegate->longTap(this, getTouchBeginPoint());
    setContentOffset(mLongTapStart, true);
    // performedAnimatedScroll gives up while mDragging is set, so it must be cleared for the
    // scroll back to be reported.
    mDragging = false;
    mTouchMoved = false;
}

void CCLoopView::LongTapCancelTest() {
    if (!isVisible() || !getLongTapEnable()) return;
    // Moving by (10, 10) gives exactly 200 and cancels. The touch itself stays open, so the drag
    // goes on.
    if (SquaredLength(getTouchPoint() - getTouchBeginPoint()) >= kLongTapCancelSquared) {
        unschedule(eng::ScheduleSelector(&CCLoopView::longTapTimer));
    }
}

void CCLoopView::setTouchEnabled(bool enabled) {
    eng::GestureLayer::setTouchEnabled(enabled);
    if (!enabled) {
        mDragging = false;
        mTouchMoved = false;
    }
}

eng::Rect CCLoopView::getViewRect() const {
    return CCClipNodeViewRect(this, eng::Rect(0.0f, 0.0f, mViewSize.width, mViewSize.height));
}

bool CCLoopView::IsOnView(const eng::Point& point) const {
    // Both sides are in world space: the point is converted from the view's space and getViewRect
    // already is on the screen.
    return getViewRect().containsPoint(convertToWorldSpace(point));
}

bool CCLoopView::isViewArea(eng::Touch* touch) {
    if (!isVisible() || mTouchMoved || touch == nullptr) return false;
    return getViewRect().containsPoint(touch->getLocation());
}

bool CCLoopView::xtTouchesBegan(const eng::Point& point) {
    if (!isVisible()) return false;
    mTouchBegin = point;
    mLastTouch = point;
    mScrollDistance = eng::Point(0.0f, 0.0f);
    mDragging = true;
    mTouchMoved = false;
    BeginLongTap();
    return true;
}

void CCLoopView::xtTouchesMoved(const eng::Point& point) {
    if (!isVisible() || mTouchClosed) return;
    eng::Point d = point - mLastTouch;
    float distance = std::sqrt(SquaredLength(d));
    if (mDirection == kDirectionHorizontal) distance = std::fabs(d.x);
    if (mDirection == kDirectionVertical) distance = std::fabs(d.y);
    if (!mTouchMoved) {
        const eng::Director& director = eng::Director::instance();
        const float dpi = director.getScreenDPI();
        const float inches =
            dpi > 0.0f ? distance * (director.getScaleX() + director.getScaleY()) * kHalf / dpi : 0.0f;
        // mLastTouch is left alone below the threshold, so slow small moves add up from the touch
        // start. At 160 dpi and scale 1 a drag begins at 7 points. An unknown dpi of 0 gives 0
        // inches, and the touch stays a tap.
        if (inches < kTapInches) return;
        // The distance used up by the threshold is dropped, so the content does not jump when the
        // drag begins.
        d = eng::Point(0.0f, 0.0f);
    }
    // Updated even outside the view, so a finger that comes back in does not make the content
    // leap.
    mLastTouch = point;
    mTouchMoved = true;
    if (IsOnView(point)) {
        if (mDirection == kDirectionHorizontal) d.y = 0.0f;
        if (mDirection == kDirectionVertical) d.x = 0.0f;
        // The last step made inside the view becomes the starting speed of the fling.
        mScrollDistance = d;
        _movePosition(d);
    }
    LongTapCancelTest();
}

// A moved touch becomes a fling, an unmoved one a tap whose item the delegate names. mDragging is
// cleared before the first fling step can run, as that step would otherwise stop at once.
void CCLoopView::xtTouchesEnded(const eng::Point& point) {
    if (!isVisible() || mTouchClosed) return;
    if (mTouchMoved) {
        mMotion |= kMotionDecelerating;
        unschedule(eng::ScheduleSelector(&CCLoopView::longTapTimer));
        schedule(eng::ScheduleSelector(&CCLoopView::deaccelerateScrolling));
    } else {
        setSelectIndex(getSelectIndexToPos(point), true);
    }
    mDragging = false;
    mTouchMoved = false;
    EndLongTap();
}

void CCLoopView::visit() {
    if (!isVisible()) return;
    eng::MatrixStack& stack = eng::Director::instance().getMatrixStack();
    stack.push();
    transform();
    bool inside = true;
    // Without clipping, inside stays true and the scissor is not touched.
    if (mClipping) inside = mScissor.Begin(getViewRect());
    if (inside) {
        const std::vector<eng::Node*>& children = getChildren();
        size_t i = 0;
        for (; i < children.size() && children[i]->getZOrder() < 0; ++i) children[i]->visit();
        draw();
        for (; i < children.size(); ++i) children[i]->visit();
    }
    // Needed even when Begin returned false, to keep each Begin matched by an End.
    if (mClipping) mScissor.End();
    stack.pop();
}
