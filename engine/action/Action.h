// Bases of every action: Action (target, tag, start/step/update/stop/done), FiniteTimeAction (a
// duration) and ActionInterval (progress over time). The game subclasses them; the virtual operations
// are copy (clone), done test, start with target, stop, per-frame tick (step), step with progress
// (update) and reverse. Interval progress is elapsed / duration clamped to 0..1: the first tick after a
// start gives 0, the tick that reaches the duration gives exactly 1 and ends the action; a zero duration
// ends on its first tick with progress 1.
// Results of create/clone/reverse are autoreleased. Main thread only.
#pragma once

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/base/SmallObjectPool.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    // Tag of an action that was given none.
    static constexpr int kInvalidTag = -1;

    Action() = default;
    ~Action() override = default;
    // An action chain (a repeat, a sequence, an ease, a move) is made in one go and stepped together:
    // its objects lie side by side in their own pool, away from the nodes.
    ENG_SMALL_OBJECT_NEW(actions)

    // A new action equal to this one (not started). Classes that cannot be copied log and return null.
    virtual Action* clone() const;
    // True once the action has nothing left to do. The plain action is done at once.
    virtual bool isDone() const { return true; }
    // Called by the action manager (or a container) before the first step.
    virtual void startWithTarget(Node* target);
    // Called once the action is done or stopped on purpose; forgets the target.
    virtual void stop();
    // Per-frame tick with the frame's (scaled) delta in seconds.
    virtual void step(float dt) {}
    // Applies progress `t` in 0..1. May be called directly without a start (call-function and other
    // instant actions then act without a target).
    virtual void update(float t) {}
    // The opposite action, when there is one (logs and returns null otherwise).
    virtual Action* reverse() const;

    Node* getTarget() const { return mTarget; }
    void setTarget(Node* target) { mTarget = target; }
    // The node the action was started on (kept after stop).
    Node* getOriginalTarget() const { return mOriginalTarget; }
    int getTag() const { return mTag; }
    void setTag(int tag) { mTag = tag; }

protected:
    // First, so that it fills the base's tail and an interval action with two points is 64 bytes.
    int mTag = kInvalidTag;
    Node* mTarget = nullptr;
    Node* mOriginalTarget = nullptr;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return mDuration; }
    void setDuration(float seconds) { mDuration = seconds; }

    FiniteTimeAction* clone() const override;
    FiniteTimeAction* reverse() const override;

protected:
    float mDuration = 0.0f;
};

class ActionInterval : public FiniteTimeAction {
public:
    // Sets the duration (negative is taken as 0) and clears the elapsed time.
    virtual bool initWithDuration(float seconds);

    // Seconds since the start, as stepped.
    float getElapsed() const { return static_cast<float>(mElapsed); }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* clone() const override;
    ActionInterval* reverse() const override;

protected:
    // Float frame deltas summed to a duration can fall a hair short of it (3 x 0.1f < 0.3f); within this
    // slack the action counts as arrived rather than costing an extra frame.
    static constexpr double kArrivalSlackSeconds = 1e-6;

    // Progress of the current elapsed time, clamped to 0..1 (1 for a zero duration). Inline, with the
    // arrival test: every step of every interval action asks them.
    float progress() const {
        if (reachedDuration()) return 1.0f;
        return static_cast<float>(std::clamp(mElapsed / mDuration, 0.0, 1.0));
    }
    // The elapsed time has reached the duration.
    bool reachedDuration() const { return mElapsed + kArrivalSlackSeconds >= mDuration; }

    // First, so that it fills the tail of the duration's word.
    bool mFirstTick = true;
    // Double precision: actions repeated for hours must not lose frames to rounding.
    double mElapsed = 0.0;
};

}  // namespace eng
