/*
 * Turns a progress value into a node's position, scale or rotation. Set-up has two stages: create
 * stores the duration and the goal through initWithDuration, then startWithTarget reads the node's
 * current state and derives what the updates need from it. Each update computes the value afresh
 * from that start instead of adding to the last one, so rounding errors do not pile up and a
 * progress outside 0 to 1, as an overshooting ease gives, simply extrapolates. A derived start
 * calls the base start first, because its own sums use the values captured there.
 */
#include "engine/action/ActionMotion.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {
namespace {

constexpr float kFullTurnDegrees = 360.0f;
constexpr float kHalfTurnDegrees = 180.0f;

float CubicBezier(float a, float b, float c, float d, float t) {
    float u = 1.0f - t;
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}

}  // namespace

MoveBy* MoveBy::create(float duration, const Point& delta) {
    MoveBy* action = MakeAutoreleased<MoveBy>();
    action->initWithDuration(duration, delta);
    return action;
}

bool MoveBy::initWithDuration(float duration, const Point& delta) {
    ActionInterval::initWithDuration(duration);
    mDelta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) mStart = target->getPosition();
}

// Overwrites the position on every update, so a move made by other code in between is lost. With a
// delta of 100 and t = 1.1 the node stands 110 past its start.
void MoveBy::update(float t) {
    if (mTarget) mTarget->setPosition(mStart + mDelta * t);
}

MoveTo* MoveTo::create(float duration, const Point& position) {
    MoveTo* action = MakeAutoreleased<MoveTo>();
    action->initWithDuration(duration, position);
    return action;
}

bool MoveTo::initWithDuration(float duration, const Point& position) {
    ActionInterval::initWithDuration(duration);
    mEnd = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Depends on mStart from the base start just above. From x = 30 to x = 100 the delta is 70,
    // and the inherited update does the rest.
    mDelta = mEnd - mStart;
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    BezierBy* action = MakeAutoreleased<BezierBy>();
    action->initWithDuration(duration, config);
    return action;
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    ActionInterval::initWithDuration(duration);
    mConfig = config;
    return true;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) mStart = target->getPosition();
}

void BezierBy::update(float t) {
    if (!mTarget) return;
    const BezierConfig& c = mConfig;
    // The curve starts at 0 because the points are offsets; mStart is added once at the end.
    float x = CubicBezier(0.0f, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t);
    float y = CubicBezier(0.0f, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t);
    mTarget->setPosition(mStart + Point(x, y));
}

// For an end of (10, 0) with controls (2, 5) and (8, 5), the result has the end (-10, 0) and
// controls (-2, 5) and (-8, 5).
ActionInterval* BezierBy::reverse() const {
    // The same curve walked from its end: seen from the end point, the controls swap.
    BezierConfig r;
    r.endPosition = -mConfig.endPosition;
    r.controlPoint_1 = mConfig.controlPoint_2 - mConfig.endPosition;
    r.controlPoint_2 = mConfig.controlPoint_1 - mConfig.endPosition;
    return create(mDuration, r);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    BezierTo* action = MakeAutoreleased<BezierTo>();
    action->initWithDuration(duration, config);
    return action;
}

bool BezierTo::initWithDuration(float duration, const BezierConfig& config) {
    // The absolute points become relative ones only when the start is known.
    mAbsolute = config;
    return BezierBy::initWithDuration(duration, config);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Rebuilt from mAbsolute on each start, so running the action again from another place still
    // ends at the same point. Starting at (100, 50), an end of (300, 50) becomes the offset (200,
    // 0).
    mConfig.endPosition = mAbsolute.endPosition - mStart;
    mConfig.controlPoint_1 = mAbsolute.controlPoint_1 - mStart;
    mConfig.controlPoint_2 = mAbsolute.controlPoint_2 - mStart;
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ScaleTo* action = MakeAutoreleased<ScaleTo>();
    action->initWithDuration(duration, scaleX, scaleY);
    return action;
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    mEndX = scaleX;
    mEndY = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    mStartX = target->getScaleX();
    mStartY = target->getScaleY();
    mDeltaX = mEndX - mStartX;
    mDeltaY = mEndY - mStartY;
}

void ScaleTo::update(float t) {
    if (!mTarget) return;
    mTarget->setScaleX(mStartX + mDeltaX * t);
    mTarget->setScaleY(mStartY + mDeltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    ScaleBy* action = MakeAutoreleased<ScaleBy>();
    action->initWithDuration(duration, scaleX, scaleY);
    return action;
}

// Here mEndX and mEndY are factors, so the deltas the base start computed are replaced. A start
// scale of 2 with factor 3 gives 2 * 3 - 2 = 4, which ends at 6.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    mDeltaX = mStartX * mEndX - mStartX;
    mDeltaY = mStartY * mEndY - mStartY;
}

// Inverts the factors: undoing a doubling takes 0.5.
ActionInterval* ScaleBy::reverse() const {
    return create(mDuration, 1.0f / mEndX, 1.0f / mEndY);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    RotateTo* action = MakeAutoreleased<RotateTo>();
    action->initWithDuration(duration, degrees);
    return action;
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    mEnd = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // Drops whole turns but keeps the sign: 725 becomes 5 and -725 becomes -5. The first update
    // therefore writes the reduced angle.
    mStart = std::fmod(target->getRotation(), kFullTurnDegrees);
    mDelta = mEnd - mStart;
    // From 350 to 10 the raw delta is -340, which becomes 20. The node then finishes at 370, the
    // same direction as 10 but not the same number.
    if (mDelta > kHalfTurnDegrees) mDelta -= kFullTurnDegrees;
    if (mDelta < -kHalfTurnDegrees) mDelta += kFullTurnDegrees;
}

void RotateTo::update(float t) {
    if (mTarget) mTarget->setRotation(mStart + mDelta * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    RotateBy* action = MakeAutoreleased<RotateBy>();
    action->initWithDuration(duration, degrees);
    return action;
}

bool RotateBy::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    mAngle = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) mStart = target->getRotation();
}

// No reduction to one turn here, so an angle of 720 spins the node twice.
void RotateBy::update(float t) {
    if (mTarget) mTarget->setRotation(mStart + mAngle * t);
}

}  // namespace eng
