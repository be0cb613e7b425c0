// Actions beyond the engine's: the containers CCSequenceEx and CCSpawnEx that advance by their children's
// own done tests (not by time) with the filler ExtraAction0, the shake, random shake, bounce, slip and
// looping fade effects, the frame-time waits CBCWait and CBCWaitOnce (bases of the battle's scripted
// waits), and CInstantActionTool's ready-made looping actions. Children of the containers are stepped with
// the container's progress value, which self-driven children ignore. Main thread only.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <vector>

#include "engine/action/Action.h"
#include "engine/action/ActionComposite.h"
#include "engine/base/Geometry.h"

namespace eng {
class Array;
}

// Done at once; stepping it does nothing. Pads a container made of a single action.
class ExtraAction0 : public eng::FiniteTimeAction {
public:
    static ExtraAction0* create();

    void update(float t) override {}
    void step(float dt) override {}
    ExtraAction0* clone() const override { return create(); }
    ExtraAction0* reverse() const override { return create(); }
};

// Runs its first child until that child reports done, then its second. The done test of a child comes
// before its step, so a child that is done at once (an instant action) is started but never stepped.
class CCSequenceEx : public eng::Sequence {
public:
    // Argument list, ended by a null or by its end; null when `first` is null; one action is paired with an
    // ExtraAction0; more are folded from the left: (a, b, c) is ((a, b), c).
    template <class... Rest>
    static CCSequenceEx* create(eng::FiniteTimeAction* first, Rest... rest) {
        return create(
            std::vector<eng::FiniteTimeAction*>{first, static_cast<eng::FiniteTimeAction*>(rest)...});
    }
    // The list up to its first null.
    static CCSequenceEx* create(const std::vector<eng::FiniteTimeAction*>& actions);
    // The same over an array of finite-time actions, in array order; null for an empty or null array.
    static CCSequenceEx* create(const eng::Array* actions);
    // Trap: the list's elements must be passed as eng::FiniteTimeAction* and end with a null.
    static CCSequenceEx* createWithVariableList(eng::FiniteTimeAction* first, va_list args);
    static CCSequenceEx* createWithTwoActions(eng::FiniteTimeAction* first, eng::FiniteTimeAction* second);

    bool isDone() const override { return mFinished; }
    // Trap: a new start rewinds to the first child but keeps a set finished flag.
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    // Copies both children into a new CCSequenceEx (a plain engine sequence would run by time).
    CCSequenceEx* clone() const override;
    CCSequenceEx* reverse() const override;
    // The two children (index 0 or 1), for tools that walk a chain.
    eng::FiniteTimeAction* Child(int i) const { return i == 0 || i == 1 ? mActions[i] : nullptr; }

private:
    bool mFinished = false;
};

// Starts both children together and steps both on every step, done or not; done when the first (if any)
// and the second (if any) are done. Its duration stays 0.
class CCSpawnEx : public eng::ActionInterval {
public:
    template <class... Rest>
    static CCSpawnEx* create(eng::FiniteTimeAction* first, Rest... rest) {
        return create(
            std::vector<eng::FiniteTimeAction*>{first, static_cast<eng::FiniteTimeAction*>(rest)...});
    }
    // The list up to its first null.
    static CCSpawnEx* create(const std::vector<eng::FiniteTimeAction*>& actions);
    static CCSpawnEx* create(const eng::Array* actions);
    static CCSpawnEx* createWithVariableList(eng::FiniteTimeAction* first, va_list args);
    static CCSpawnEx* createWithTwoActions(eng::FiniteTimeAction* first, eng::FiniteTimeAction* second);

    ~CCSpawnEx() override;
    // Stores and retains both (either may be null); always true.
    bool initWithTwoActions(eng::FiniteTimeAction* first, eng::FiniteTimeAction* second);

    bool isDone() const override;
    void startWithTarget(eng::Node* target) override;
    void stop() override;
    void update(float t) override;
    CCSpawnEx* clone() const override;
    CCSpawnEx* reverse() const override;
    eng::FiniteTimeAction* First() const { return mFirst; }
    eng::FiniteTimeAction* Second() const { return mSecond; }

private:
    eng::FiniteTimeAction* mFirst = nullptr;
    eng::FiniteTimeAction* mSecond = nullptr;
};

// A shake that alternates sides on every step (first step positive) and falls linearly to the home
// position at t = 1. Steps taken at game speed zero move nothing and do not alternate.
class CCShakeTo : public eng::ActionInterval {
public:
    static CCShakeTo* create(float duration, const eng::Point& amplitude);
    bool initWithDuration(float duration, const eng::Point& amplitude);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    CCShakeTo* clone() const override { return create(mDuration, mAmplitude); }
    CCShakeTo* reverse() const override { return create(mDuration, -mAmplitude); }

protected:
    // One swing; false when the step was skipped (no target, or game speed zero).
    bool Swing(float t);

    eng::Point mAmplitude;
    eng::Point mHome;
    bool mSign = false;
};

// CCShakeTo whose amplitude turns to a random direction (same length, one CAppTool::Rand draw) after
// every negative swing.
class CCShakeRandTo : public CCShakeTo {
public:
    static CCShakeRandTo* create(float duration, const eng::Point& amplitude);

    void update(float t) override;
    CCShakeRandTo* clone() const override { return create(mDuration, mAmplitude); }
    CCShakeRandTo* reverse() const override { return create(mDuration, -mAmplitude); }
};

// Squash and stretch: X scale a = 1 + amplitude * (1 - t) * sin(count * pi * t), Y scale 1 / a.
class CCBoundTo : public eng::ActionInterval {
public:
    static CCBoundTo* create(float duration, float count, float amplitude);
    bool initWithDuration(float duration, float count, float amplitude);

    void update(float t) override;
    CCBoundTo* clone() const override { return create(mDuration, mCount, mAmplitude); }
    CCBoundTo* reverse() const override { return create(mDuration, mCount, mAmplitude); }

private:
    float mCount = 0.0f;
    float mAmplitude = 0.0f;
};

// Jumps once to home + offset on its first step with a target and holds there (it never moves back).
class CCSlipTo : public eng::ActionInterval {
public:
    static CCSlipTo* create(float duration, const eng::Point& offset);
    bool initWithDuration(float duration, const eng::Point& offset);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    CCSlipTo* clone() const override { return create(mDuration, mOffset); }
    CCSlipTo* reverse() const override { return create(mDuration, mOffset); }

private:
    eng::Point mOffset;
    eng::Point mHome;
    bool mPending = false;
};

// Opacity from a fixed start value to an end value, so that a loop restarts at the same value.
class CCFadeLoopTo : public eng::ActionInterval {
public:
    static CCFadeLoopTo* create(float duration, uint8_t fromOpacity, uint8_t toOpacity);
    bool initWithDuration(float duration, uint8_t fromOpacity, uint8_t toOpacity);

    void update(float t) override;
    CCFadeLoopTo* clone() const override { return create(mDuration, mFrom, mTo); }

private:
    uint8_t mTo = 0;
    uint8_t mFrom = 0;
};

// Waits a number of seconds of frame time, counted only when its owner or container steps it (the
// per-frame tick does nothing). Calls Finished on every step that finds the wait over.
class CBCWait : public eng::FiniteTimeAction {
public:
    static CBCWait* create(float seconds);
    // Trap: also autoreleases the wait, so call it once, right after construction.
    void Initialize(float seconds);

    // Adds the director's frame delta; the progress value is ignored.
    void update(float t) override;
    // Strictly more time than the wait has passed.
    bool isDone() const override { return mElapsed > mWaitTime; }
    // Hook of the battle's waits; does nothing here.
    virtual void Finished() {}

    float GetElapsed() const { return mElapsed; }

protected:
    float mElapsed = 0.0f;
    float mWaitTime = 0.0f;
};

// A one-step wait: its first step marks it done; later steps call Finished.
class CBCWaitOnce : public eng::FiniteTimeAction {
public:
    static CBCWaitOnce* create();
    // Trap: also autoreleases the wait, so call it once, right after construction.
    void Initialize();

    void update(float t) override;
    bool isDone() const override { return mDone; }
    virtual void Finished() {}

protected:
    bool mDone = false;
};

// Builders of ready-made engine actions (autoreleased).
class CInstantActionTool {
public:
    CInstantActionTool() = delete;

    // Move to a, then to b, each over `duration`; repeated forever when `repeat`.
    static eng::ActionInterval* RangeMoveTo(float duration, const eng::Point& a, const eng::Point& b,
                                            bool repeat);
    // Scale to scale2, then to scale1 (scale2 first), each over `duration`.
    static eng::ActionInterval* RangeScaleTo(float duration, float scale1, float scale2, bool repeat);
    // A ship rocking at home forever: a sine-eased sway between the two positions (5.2 x d) together
    // with a sine-eased roll between the two angles in degrees (6.9 x d).
    static eng::ActionInterval* ShipShakeByHome(float duration, const eng::Point& positionA,
                                                const eng::Point& positionB, float angleA, float angleB);
};
