/*
 * Builds larger actions out of smaller ones and passes time down to them. Sequence, Spawn and
 * Repeat turn their own progress into progress for their children and call update() on them, while
 * RepeatForever has no end to measure progress against and forwards step() instead. Parents retain
 * their children in init and release them in the destructor, and also start and stop them. A child
 * therefore sees startWithTarget(), then updates, then stop(), possibly many times over. clone()
 * and reverse() work recursively and give null when a child cannot be copied or reversed.
 */
#include "engine/action/ActionComposite.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionInstant.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

// The partner of a lone action in a one-element sequence or spawn.
class NoAction : public ActionInstant {
public:
    static NoAction* create() { return MakeAutoreleased<NoAction>(); }
    NoAction* clone() const override { return create(); }
};

// Builds a list of any length from two-child nodes, so T only has to handle pairs. Four actions a,
// b, c, d become (((a, b), c), d).
template <class T>
T* FoldLeft(const std::vector<FiniteTimeAction*>& actions, const char* what) {
    if (actions.empty()) {
        LogError("%s::create: empty action list", what);
        return nullptr;
    }
    // The whole list is checked before anything is built, so a null near the end does not leave a
    // half-built tree behind.
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            LogError("%s::create: null action in the list", what);
            return nullptr;
        }
    }
    if (actions.size() == 1) return T::createWithTwoActions(actions[0], NoAction::create());
    T* folded = T::createWithTwoActions(actions[0], actions[1]);
    // A failed pairing ends the loop and its null is returned to the caller.
    for (size_t i = 2; folded && i < actions.size(); ++i)
        folded = T::createWithTwoActions(folded, actions[i]);
    return folded;
}

// Has no null check: the init methods reject null arguments before they get here.
void Retain(Ref* object) {
    object->retain();
}
// Accepts null because a destructor also runs for an object whose init failed before it took its
// children.
void Release(Ref* object) {
    if (object) object->release();
}

}  // namespace

DelayTime* DelayTime::create(float seconds) {
    DelayTime* action = MakeAutoreleased<DelayTime>();
    action->initWithDuration(seconds);
    return action;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return MakeInitialized<Sequence>(
        [&](Sequence* action) { return action->initWithTwoActions(first, second); });
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return FoldLeft<Sequence>(std::vector<FiniteTimeAction*>(actions), "Sequence");
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return FoldLeft<Sequence>(actions, "Sequence");
}

Sequence* Sequence::create(const Array* actions) {
    std::vector<FiniteTimeAction*> list;
    if (actions) {
        // An element of another type becomes null in the cast, and FoldLeft then logs it and
        // rejects the whole list. A null array gives an empty list, which is rejected as well.
        for (Ref* object : *actions) list.push_back(dynamic_cast<FiniteTimeAction*>(object));
    }
    return FoldLeft<Sequence>(list, "Sequence");
}

Sequence::~Sequence() {
    Release(mActions[0]);
    Release(mActions[1]);
}

bool Sequence::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (!first || !second) {
        LogError("Sequence: both actions are needed");
        return false;
    }
    initWithDuration(first->getDuration() + second->getDuration());
    Retain(first);
    Retain(second);
    mActions[0] = first;
    mActions[1] = second;
    mCurrentIndex = -1;
    return true;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Children of 1 s and 3 s give a split of 0.25. With no total duration the split is 0, so
    // progress from 0 upwards goes straight to the second child and the first is run in passing.
    mSplit = mDuration > 0.0f ? mActions[0]->getDuration() / mDuration : 0.0f;
    mCurrentIndex = -1;
}

void Sequence::stop() {
    // Only the running child needs stopping: update() has already stopped the first one when it
    // moved on, and -1 means that neither was started.
    if (mCurrentIndex >= 0 && mCurrentIndex <= 1) mActions[mCurrentIndex]->stop();
    ActionInterval::stop();
}

// Picks the child that t falls in and rescales t to that child's own 0 to 1. With a split of 0.25,
// t = 0.1 puts the first child at 0.4 and t = 0.5 puts the second at 0.25 / 0.75, a third of its
// run.
void Sequence::update(float t) {
    int found;
    float childT;
    if (t < mSplit) {
        found = 0;
        childT = mSplit > 0.0f ? t / mSplit : 1.0f;
    } else {
        found = 1;
        // A split of 1 means the second child has no duration. It goes straight to its end, which
        // also avoids dividing by zero.
        childT = mSplit >= 1.0f ? 1.0f : (t - mSplit) / (1.0f - mSplit);
    }
    if (found == 1) {
        if (mCurrentIndex == -1) {
            // The first child was jumped over within one step: it still gets its whole run.
            mActions[0]->startWithTarget(mTarget);
            mActions[0]->update(1.0f);
            mActions[0]->stop();
        } else if (mCurrentIndex == 0) {
            // The last update usually fell short of the split, for example 0.2 before a split of
            // 0.25, so the first child is brought to its exact end before it is stopped.
            mActions[0]->update(1.0f);
            mActions[0]->stop();
        }
    } else if (mCurrentIndex == 1) {
        // Progress went back (a reversed run): rewind the second child before the first runs again.
        mActions[1]->update(0.0f);
        mActions[1]->stop();
    }
    // An instant child that already ran is not run again.
    if (found == mCurrentIndex && mActions[found]->isDone()) return;
    if (found != mCurrentIndex) mActions[found]->startWithTarget(mTarget);
    mActions[found]->update(childT);
    // Set last, because the checks above compare against the child that ran in the previous
    // update.
    mCurrentIndex = found;
}

Sequence* Sequence::clone() const {
    FiniteTimeAction* first = mActions[0]->clone();
    FiniteTimeAction* second = mActions[1]->clone();
    return (first && second) ? createWithTwoActions(first, second) : nullptr;
}

// Both the order and the children are reversed: (a, b) becomes (reverse of b, reverse of a).
// Nested sequences from a folded list are turned round the same way.
ActionInterval* Sequence::reverse() const {
    FiniteTimeAction* first = mActions[1]->reverse();
    FiniteTimeAction* second = mActions[0]->reverse();
    return (first && second) ? createWithTwoActions(first, second) : nullptr;
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return MakeInitialized<Spawn>([&](Spawn* action) { return action->initWithTwoActions(first, second); });
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return FoldLeft<Spawn>(std::vector<FiniteTimeAction*>(actions), "Spawn");
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return FoldLeft<Spawn>(actions, "Spawn");
}

Spawn::~Spawn() {
    Release(mFirst);
    Release(mSecond);
}

bool Spawn::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (!first || !second) {
        LogError("Spawn: both actions are needed");
        return false;
    }
    float d1 = first->getDuration();
    float d2 = second->getDuration();
    initWithDuration(std::max(d1, d2));
    // Pads the shorter child so that both last equally long: with 1 s and 3 s, the first becomes a
    // sequence of itself and a 2 s delay. The sequence retains the original child, and this object
    // retains the sequence.
    if (d1 > d2) {
        second = Sequence::createWithTwoActions(second, DelayTime::create(d1 - d2));
    } else if (d2 > d1) {
        first = Sequence::createWithTwoActions(first, DelayTime::create(d2 - d1));
    }
    Retain(first);
    Retain(second);
    mFirst = first;
    mSecond = second;
    return true;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mFirst->startWithTarget(target);
    mSecond->startWithTarget(target);
}

void Spawn::stop() {
    mFirst->stop();
    mSecond->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    // Both children have the same duration after the padding in init, so t is passed on without
    // rescaling.
    mFirst->update(t);
    mSecond->update(t);
}

Spawn* Spawn::clone() const {
    FiniteTimeAction* first = mFirst->clone();
    FiniteTimeAction* second = mSecond->clone();
    return (first && second) ? createWithTwoActions(first, second) : nullptr;
}

ActionInterval* Spawn::reverse() const {
    // A padded child is a sequence and reverses to delay first, action second. The shorter action
    // then runs at the end, as a true mirror image needs.
    FiniteTimeAction* first = mFirst->reverse();
    FiniteTimeAction* second = mSecond->reverse();
    return (first && second) ? createWithTwoActions(first, second) : nullptr;
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return MakeInitialized<Repeat>([&](Repeat* repeat) { return repeat->initWithAction(action, times); });
}

Repeat::~Repeat() {
    Release(mInner);
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        LogError("Repeat: null action");
        return false;
    }
    // Multiplied in double and rounded once, since large counts such as 16777217 have no exact
    // float. A count of 0 gives duration 0 and an action that is done at once.
    initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
    Retain(action);
    mInner = action;
    mTimes = times;
    mCompleted = 0;
    return true;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mCompleted = 0;
    mInner->startWithTarget(target);
}

void Repeat::stop() {
    // The child may already have been stopped by advanceTo() after its last run, so its stop() has
    // to tolerate a second call.
    mInner->stop();
    ActionInterval::stop();
}

// Finishes each run that has been passed, then places the child within the current one. With 3
// times and cycles = 2.25 from the start, two runs are completed and the third is updated to 0.25;
// at 3 all runs are completed and no further update follows.
void Repeat::advanceTo(double cycles) {
    cycles = std::clamp(cycles, 0.0, static_cast<double>(mTimes));
    auto whole = static_cast<unsigned>(std::floor(cycles));
    while (mCompleted < whole) {
        mInner->update(1.0f);
        mInner->stop();
        ++mCompleted;
        // Restarted only when runs are left, so the child stays stopped after the last one.
        if (mCompleted < mTimes) mInner->startWithTarget(mTarget);
    }
    if (mCompleted < mTimes) mInner->update(static_cast<float>(cycles - mCompleted));
}

void Repeat::step(float dt) {
    float innerDuration = mInner->getDuration();
    // Avoids the division by the child's duration below; update(1.0f) then does all the runs in
    // this tick.
    if (innerDuration <= 0.0f) {
        update(1.0f);
        return;
    }
    // The first tick only sets the clock to zero and ignores dt, so the child is seen at progress
    // 0. Later, a child of 0.5 s with 1.25 s elapsed stands at 2.5 cycles.
    if (mFirstTick) {
        mFirstTick = false;
        mElapsed = 0.0;
    } else {
        mElapsed += dt;
    }
    // Counted from the elapsed time rather than the float progress so that long repeats stay exact.
    advanceTo(reachedDuration() ? mTimes : mElapsed / innerDuration);
}

void Repeat::update(float t) {
    if (mInner->getDuration() <= 0.0f) {
        // Without duration every run-through happens when the repeat ends.
        if (t >= 1.0f) advanceTo(mTimes);
        return;
    }
    advanceTo(t >= 1.0f ? mTimes : static_cast<double>(t) * mTimes);
}

Repeat* Repeat::clone() const {
    FiniteTimeAction* inner = mInner->clone();
    return inner ? create(inner, mTimes) : nullptr;
}

ActionInterval* Repeat::reverse() const {
    FiniteTimeAction* inner = mInner->reverse();
    return inner ? create(inner, mTimes) : nullptr;
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return MakeInitialized<RepeatForever>(
        [&](RepeatForever* repeat) { return repeat->initWithAction(action); });
}

RepeatForever::~RepeatForever() {
    Release(mInner);
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) {
        LogError("RepeatForever: null action");
        return false;
    }
    Retain(action);
    mInner = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mInner->startWithTarget(target);
}

void RepeatForever::stop() {
    mInner->stop();
    ActionInterval::stop();
}

// Lets the child keep its own time. If a 1 s child ends at 1.1 s, it is restarted and moved on by
// 0.1 s, so the loop does not drift. One call restarts it at most once.
void RepeatForever::step(float dt) {
    mInner->step(dt);
    if (!mInner->isDone()) return;
    float overshoot = std::max(0.0f, mInner->getElapsed() - mInner->getDuration());
    mInner->startWithTarget(mTarget);
    // Uses up the child's first tick, which may discard its dt as Repeat::step() does; otherwise
    // the overshoot would be lost.
    mInner->step(0.0f);
    mInner->step(overshoot);
}

RepeatForever* RepeatForever::clone() const {
    ActionInterval* inner = mInner->clone();
    return inner ? create(inner) : nullptr;
}

ActionInterval* RepeatForever::reverse() const {
    ActionInterval* inner = mInner->reverse();
    return inner ? create(inner) : nullptr;
}

}  // namespace eng
