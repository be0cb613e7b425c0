/*
 * Turns one or two fingers into drag calls and gestures. touchBegan gives the first accepted
 * finger the primary slot and the next one the second slot; touchMoved updates the points and
 * reports pinches; finishPrimary chooses between tap, double tap and swipe on release. The long
 * tap comes from tick, which also advances mClock, the time base of the other timings.
 */
#include "engine/input/GestureLayer.h"

#include <cmath>

#include "engine/scene/Director.h"

namespace eng {
namespace {

constexpr const char* kClockKey = "gesture-clock";

}  // namespace

GestureLayer* GestureLayer::create() {
    return CreateInitialized<GestureLayer>();
}

GestureLayer::~GestureLayer() = default;

bool GestureLayer::init() {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    return true;
}

void GestureLayer::onEnter() {
    Layer::onEnter();
    // Real time, so that holds and double taps are measured alike whatever the game speed.
    schedule([this](float) { tick(); }, kClockKey);
}

void GestureLayer::onExit() {
    // Forgets both fingers without calling a handler. A primary id left set would make the first
    // finger after re-entry count as a second one.
    unschedule(kClockKey);
    mPrimaryId = kNoTouch;
    mSecondId = kNoTouch;
    Layer::onExit();
}

void GestureLayer::tick() {
    // Advances even with no finger down, since a double tap compares times across two touches.
    mClock += Director::instance().getRealDeltaTime();
    if (mPrimaryId == kNoTouch || mMoved || mLongTapFired || mSecondId != kNoTouch) return;
    if (mClock - mBeginTime >= kLongTapSeconds) {
        mLongTapFired = true;
        xtLongTapGesture(mBeginPoint);
    }
}

float GestureLayer::pinchDistance() const {
    return mTouchPoint.distance(mSecondPoint);
}

bool GestureLayer::touchBegan(Touch* touch) {
    if (!isRunning() || !isViewArea(touch)) return false;
    Point point = convertTouchToNodeSpace(touch);
    if (mPrimaryId == kNoTouch) {
        // Nothing is stored before the handler accepts, so after a refusal the next finger can
        // still become the primary.
        if (!xtTouchesBegan(point)) return false;
        mPrimaryId = touch->getID();
        mBeginPoint = mTouchPoint = point;
        mMoved = false;
        mLongTapFired = false;
        mBeginTime = mClock;
        return true;
    }
    if (mSecondId != kNoTouch) return false;
    mSecondId = touch->getID();
    mSecondPoint = point;
    mPinchStartDistance = pinchDistance();
    return true;
}

void GestureLayer::touchMoved(Touch* touch) {
    Point point = convertTouchToNodeSpace(touch);
    if (touch->getID() == mPrimaryId) {
        mTouchPoint = point;
        // Stays set for the rest of the touch, so a finger that strays 12 and comes back is no
        // tap.
        if (point.distance(mBeginPoint) >= kTapSlop) mMoved = true;
        xtTouchesMoved(point);
    } else if (touch->getID() == mSecondId) {
        mSecondPoint = point;
    } else {
        return;
    }
    // Two fingers that landed on the same point have a start distance of 0 and give no pinch;
    // otherwise 100 at the start and 150 now gives 1.5.
    if (mSecondId != kNoTouch && mPinchStartDistance > 0.0f)
        xtPinchGesture(pinchDistance() / mPinchStartDistance);
}

void GestureLayer::finishPrimary(const Point& point, bool cancelled) {
    // Cleared before the handlers run, so isTouching() is already false inside them.
    mPrimaryId = kNoTouch;
    mTouchPoint = point;
    bool pinched = mSecondId != kNoTouch;
    // A finger left behind by a pinch is not promoted to a drag.
    mSecondId = kNoTouch;
    if (cancelled) {
        xtTouchesCancelled(point);
        return;
    }
    xtTouchesEnded(point);
    if (pinched || mLongTapFired) return;
    double seconds = mClock - mBeginTime;
    Point travel = point - mBeginPoint;
    if (!mMoved && point.distance(mBeginPoint) < kTapSlop) {
        if (seconds > kTapMaxSeconds) return;
        bool second = mLastTapTime >= 0.0 && mClock - mLastTapTime <= kDoubleTapSeconds &&
                      point.distance(mLastTapPoint) <= kDoubleTapDistance;
        if (second) {
            // Forgets the pair, so a third quick tap counts as a first one: releases at 5.0, 5.2
            // and 5.4 on one spot give tap, double tap, tap.
            mLastTapTime = -1.0;
            xtDoubleTapGesture(point);
        } else {
            mLastTapTime = mClock;
            mLastTapPoint = point;
            xtTapGesture(point);
        }
        return;
    }
    float distance = travel.length();
    if (distance < kSwipeMinDistance || seconds > kSwipeMaxSeconds) return;
    SwipeDirection direction;
    // The longer axis decides and a tie goes to the horizontal: travel (60, -20) is about 63 long
    // and reads as Right.
    if (std::fabs(travel.x) >= std::fabs(travel.y)) {
        direction = travel.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    } else {
        direction = travel.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
    }
    xtSwipeGesture(direction, distance, static_cast<float>(seconds));
}

void GestureLayer::touchEnded(Touch* touch) {
    if (touch->getID() == mSecondId) {
        mSecondId = kNoTouch;
        return;
    }
    if (touch->getID() == mPrimaryId) finishPrimary(convertTouchToNodeSpace(touch), false);
}

void GestureLayer::touchCancelled(Touch* touch) {
    if (touch->getID() == mSecondId) {
        mSecondId = kNoTouch;
        return;
    }
    if (touch->getID() == mPrimaryId) finishPrimary(convertTouchToNodeSpace(touch), true);
}

}  // namespace eng
