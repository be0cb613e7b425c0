// Actions made of actions: DelayTime, Sequence (two children, and lists folded from the left), Spawn
// (children in parallel, the shorter padded with a delay), Repeat (n times, counts up to 2147483647)
// and RepeatForever. Children are retained while held.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"

namespace eng {

class Array;

// The actions before the first null.
inline std::vector<FiniteTimeAction*> UpToNull(std::initializer_list<FiniteTimeAction*> actions) {
    return std::vector<FiniteTimeAction*>(actions.begin(),
                                          std::find(actions.begin(), actions.end(), nullptr));
}

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float seconds);
    DelayTime* clone() const override { return create(mDuration); }
    ActionInterval* reverse() const override { return create(mDuration); }
};

// Runs the first child, then the second. Fields a subclass relies on: mActions (both children,
// retained), the duration (the sum of the children's), mCurrentIndex (-1 before the start and after
// every start, then the index of the running child) and mSplit (the first child's share of the
// duration). stop() stops the running child.
class Sequence : public ActionInterval {
public:
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    // Folds from the left: (a, b, c) is ((a, b), c); one action is paired with an action that does
    // nothing. Null for an empty list or a null element (logged).
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Elements must be finite-time actions.
    static Sequence* create(const Array* actions);
    // Argument list; a null ends it (so the classic null-terminated form works too).
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return create(UpToNull({first, static_cast<FiniteTimeAction*>(rest)...}));
    }

    ~Sequence() override;
    virtual bool initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    ActionInterval* reverse() const override;

protected:
    FiniteTimeAction* mActions[2] = {nullptr, nullptr};
    float mSplit = 0.0f;
    int mCurrentIndex = -1;
};

// Runs both children at once over the longer child's duration.
class Spawn : public ActionInterval {
public:
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    // Folds from the left like Sequence::create.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return create(UpToNull({first, static_cast<FiniteTimeAction*>(rest)...}));
    }

    ~Spawn() override;
    virtual bool initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    ActionInterval* reverse() const override;

protected:
    FiniteTimeAction* mFirst = nullptr;
    FiniteTimeAction* mSecond = nullptr;
};

// Runs the child `times` times in a row. A child without duration runs all its times on the first tick.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    virtual bool initWithAction(FiniteTimeAction* action, unsigned times);

    bool isDone() const override { return mCompleted >= mTimes; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    Repeat* clone() const override;
    ActionInterval* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return mInner; }
    unsigned getTimes() const { return mTimes; }

private:
    // Brings the child to `cycles` run-throughs since the start (fractional: the part of the current one).
    void advanceTo(double cycles);

    FiniteTimeAction* mInner = nullptr;
    unsigned mTimes = 0;
    unsigned mCompleted = 0;
};

// Restarts the child whenever it is done, carrying the overshoot into the next run. Never done.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    virtual bool initWithAction(ActionInterval* action);

    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    RepeatForever* clone() const override;
    ActionInterval* reverse() const override;

    ActionInterval* getInnerAction() const { return mInner; }

private:
    ActionInterval* mInner = nullptr;
};

}  // namespace eng
