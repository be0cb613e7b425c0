// Interval actions that move, scale and turn their target: MoveBy/MoveTo (a zero duration jumps at
// once), BezierBy/BezierTo, ScaleBy/ScaleTo (through the virtual per-axis scale setters), RotateBy/
// RotateTo (degrees, clockwise positive; RotateTo turns the short way).
#pragma once

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

// Moves by an offset from wherever the node stands when the action starts. It also supplies the
// motion for MoveTo, which only changes how the offset is found.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Point& delta);
    // Virtual so that MoveTo can give the same signature another meaning: there the point is a
    // destination, not an offset.
    virtual bool initWithDuration(float duration, const Point& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override { return create(mDuration, mDelta); }
    ActionInterval* reverse() const override { return create(mDuration, -mDelta); }

protected:
    using ActionInterval::initWithDuration;
    // Total offset over the full duration. MoveBy has it from creation, MoveTo only after a start.
    Point mDelta;
    // Position captured at the start; updates measure from it.
    Point mStart;
};

// Moves to a fixed position by turning it into an offset at the start.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Point& position);
    bool initWithDuration(float duration, const Point& position) override;
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override { return create(mDuration, mEnd); }
    // Bypasses MoveBy's version, which would negate an offset that is not known before the start.
    ActionInterval* reverse() const override { return ActionInterval::reverse(); }

private:
    // Kept apart from mDelta so that a clone made at any time has the real destination.
    Point mEnd;
};

// Cubic Bezier path: from the start through two control points to the end.
struct BezierConfig {
    Point endPosition;
    Point controlPoint_1;
    Point controlPoint_2;
};

// The configuration's points are relative to the start position.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    virtual bool initWithDuration(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* clone() const override { return create(mDuration, mConfig); }
    ActionInterval* reverse() const override;

protected:
    using ActionInterval::initWithDuration;
    // Offsets from mStart whenever update runs. In BezierTo it holds absolute points until the
    // start converts them.
    BezierConfig mConfig;
    Point mStart;
};

// The configuration's points are absolute (in the parent's space).
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config) override;
    void startWithTarget(Node* target) override;
    // Copies mAbsolute, since mConfig depends on where this action was started.
    BezierTo* clone() const override { return create(mDuration, mAbsolute); }
    // Skips BezierBy's version, whose sums hold only for points relative to the start.
    ActionInterval* reverse() const override { return ActionInterval::reverse(); }

private:
    BezierConfig mAbsolute;
};

// Scales each axis on its own from the current scale to a given one.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    virtual bool initWithDuration(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override { return create(mDuration, mEndX, mEndY); }

protected:
    using ActionInterval::initWithDuration;
    // The final scales in ScaleTo, but the factors in ScaleBy.
    float mEndX = 1.0f, mEndY = 1.0f;
    float mStartX = 1.0f, mStartY = 1.0f;
    // Change over the full duration, set at the start; ScaleBy replaces the values with its own.
    float mDeltaX = 0.0f, mDeltaY = 0.0f;
};

// Multiplies the start scale.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    // Needed although it reads like the base version: create here makes a ScaleBy, so the values
    // stay factors in the copy.
    ScaleBy* clone() const override { return create(mDuration, mEndX, mEndY); }
    ActionInterval* reverse() const override;
};

// Turns to a given angle, choosing the direction when it starts.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    virtual bool initWithDuration(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override { return create(mDuration, mEnd); }

private:
    using ActionInterval::initWithDuration;
    float mEnd = 0.0f;
    float mStart = 0.0f;
    // Signed turn after the choice of direction, so mStart + mDelta can differ from mEnd by a full
    // turn.
    float mDelta = 0.0f;
};

// Turns by a signed angle from the current rotation, keeping whole turns.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    virtual bool initWithDuration(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override { return create(mDuration, mAngle); }
    // Negating is enough because the angle is relative: the reverse of a turn by 90 is one by -90
    // from wherever the node then is.
    ActionInterval* reverse() const override { return create(mDuration, -mAngle); }

private:
    using ActionInterval::initWithDuration;
    float mAngle = 0.0f;
    float mStart = 0.0f;
};

}  // namespace eng
