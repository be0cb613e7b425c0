/*
 * Keeps an action's target and turns frame deltas into progress. A start sets the target and
 * clears the clock, each step moves the clock and hands progress to update, and isDone compares
 * the clock with the duration. The base clone and reverse only log and return null, so callers
 * must expect null from a class that does not override them.
 */
#include "engine/action/Action.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

Action* Action::clone() const {
    LogError("Action::clone: this action cannot be copied");
    return nullptr;
}

Action* Action::reverse() const {
    LogError("Action::reverse: this action has no reverse");
    return nullptr;
}

void Action::startWithTarget(Node* target) {
    mOriginalTarget = target;
    mTarget = target;
}

void Action::stop() {
    mTarget = nullptr;
}

FiniteTimeAction* FiniteTimeAction::clone() const {
    LogError("FiniteTimeAction::clone: this action cannot be copied");
    return nullptr;
}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    LogError("FiniteTimeAction::reverse: this action has no reverse");
    return nullptr;
}

bool ActionInterval::initWithDuration(float seconds) {
    mDuration = std::max(seconds, 0.0f);
    mElapsed = 0.0;
    mFirstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    mElapsed = 0.0;
    mFirstTick = true;
}

// The first delta is dropped: with a duration of 1, three steps of 0.5 give progress 0, 0.5 and 1.
void ActionInterval::step(float dt) {
    if (mFirstTick) {
        mFirstTick = false;
        mElapsed = 0.0;
    } else {
        mElapsed += dt;
    }
    update(progress());
}

bool ActionInterval::isDone() const {
    return reachedDuration();
}

ActionInterval* ActionInterval::clone() const {
    LogError("ActionInterval::clone: this action cannot be copied");
    return nullptr;
}

ActionInterval* ActionInterval::reverse() const {
    LogError("ActionInterval::reverse: this action has no reverse");
    return nullptr;
}

}  // namespace eng
