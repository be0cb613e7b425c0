/*
 * Each action here does its whole work in update and ignores the progress value, so one call is
 * enough and a further call applies the effect again. The node actions change mTarget and do
 * nothing while it is null. Call-functions instead go from update to the virtual execute, which
 * picks a member call or a stored function. Their selector target is retained through
 * setSelectorTarget and given back in the destructor.
 */
#include "engine/action/ActionInstant.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {

// The member call through a plain pointer parameter: calling through a data member inside a derived
// class trips a false vptr report in the compiler's undefined-behaviour checks.
template <class Selector, class... Args>
void Invoke(Ref* target, Selector selector, Args... args) {
    (target->*selector)(args...);
}

}  // namespace

// Fallback for a subclass without its own clone. The inherited reverse calls clone, so it yields
// null as well, and callers have to allow for that.
ActionInstant* ActionInstant::clone() const {
    LogError("ActionInstant::clone: this action cannot be copied");
    return nullptr;
}

Show* Show::create() {
    return MakeAutoreleased<Show>();
}
void Show::update(float t) {
    if (mTarget) mTarget->setVisible(true);
}
// Reverses into the opposite action rather than a copy. Neither one records whether the node was
// visible before.
ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return MakeAutoreleased<Hide>();
}
void Hide::update(float t) {
    if (mTarget) mTarget->setVisible(false);
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}

ToggleVisibility* ToggleVisibility::create() {
    return MakeAutoreleased<ToggleVisibility>();
}
// Flips whatever visibility it finds at the call, so two updates cancel out. That is why the
// inherited reverse, a plain copy, undoes it.
void ToggleVisibility::update(float t) {
    if (mTarget) mTarget->setVisible(!mTarget->isVisible());
}

Place* Place::create(const Point& position) {
    Place* action = MakeAutoreleased<Place>();
    action->mPosition = position;
    return action;
}
void Place::update(float t) {
    if (mTarget) mTarget->setPosition(mPosition);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    RemoveSelf* action = MakeAutoreleased<RemoveSelf>();
    action->mCleanup = cleanup;
    return action;
}
void RemoveSelf::update(float t) {
    if (mTarget) mTarget->removeFromParentAndCleanup(mCleanup);
}

CallFunc::~CallFunc() {
    if (mSelectorTarget) mSelectorTarget->release();
}

void CallFunc::setSelectorTarget(Ref* target) {
    // Retain comes before release: if the same object is set again and this action holds its last
    // count, releasing first would destroy it.
    if (target) target->retain();
    if (mSelectorTarget) mSelectorTarget->release();
    mSelectorTarget = target;
}

CallFunc* CallFunc::create(Ref* selectorTarget, SEL_CallFunc selector) {
    CallFunc* action = MakeAutoreleased<CallFunc>();
    action->setSelectorTarget(selectorTarget);
    action->mSelector = selector;
    return action;
}

CallFunc* CallFunc::create(std::function<void()> function) {
    CallFunc* action = MakeAutoreleased<CallFunc>();
    action->mFunction = std::move(function);
    return action;
}

void CallFunc::execute() {
    // A selector wins over a function. With neither set the call does nothing, since invoking an
    // empty std::function would be an error.
    if (mSelector && mSelectorTarget) {
        Invoke(mSelectorTarget, mSelector);
    } else if (mFunction) {
        mFunction();
    }
}

// The copy takes its own count on the selector target, so either action can be destroyed first.
CallFunc* CallFunc::clone() const {
    return mSelector ? create(mSelectorTarget, mSelector) : create(mFunction);
}

CallFuncN* CallFuncN::create(Ref* selectorTarget, SEL_CallFuncN selector) {
    CallFuncN* action = MakeAutoreleased<CallFuncN>();
    action->setSelectorTarget(selectorTarget);
    action->mSelector = selector;
    return action;
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    CallFuncN* action = MakeAutoreleased<CallFuncN>();
    action->mFunction = std::move(function);
    return action;
}

// Uses this class's own mSelector and mFunction, which hide CallFunc's private ones. Those stay
// empty here, so the base execute would do nothing.
void CallFuncN::execute() {
    if (mSelector && mSelectorTarget) {
        Invoke(mSelectorTarget, mSelector, mTarget);
    } else if (mFunction) {
        mFunction(mTarget);
    }
}

CallFuncN* CallFuncN::clone() const {
    return mSelector ? create(mSelectorTarget, mSelector) : create(mFunction);
}

CallFuncND* CallFuncND::create(Ref* selectorTarget, SEL_CallFuncND selector, void* data) {
    CallFuncND* action = MakeAutoreleased<CallFuncND>();
    action->setSelectorTarget(selectorTarget);
    action->mSelector = selector;
    action->mData = data;
    return action;
}

void CallFuncND::execute() {
    if (mSelector && mSelectorTarget) Invoke(mSelectorTarget, mSelector, mTarget, mData);
}

// Both actions share one data pointer and neither owns it, so the memory has to outlive both.
CallFuncND* CallFuncND::clone() const {
    return create(mSelectorTarget, mSelector, mData);
}

CallFuncO* CallFuncO::create(Ref* selectorTarget, SEL_CallFuncO selector, Ref* object) {
    CallFuncO* action = MakeAutoreleased<CallFuncO>();
    action->setSelectorTarget(selectorTarget);
    action->mSelector = selector;
    if (object) object->retain();
    action->mObject = object;
    return action;
}

// Releases only the argument; the base destructor runs next and releases the selector target.
CallFuncO::~CallFuncO() {
    if (mObject) mObject->release();
}

void CallFuncO::execute() {
    if (mSelector && mSelectorTarget) Invoke(mSelectorTarget, mSelector, mObject);
}

CallFuncO* CallFuncO::clone() const {
    return create(mSelectorTarget, mSelector, mObject);
}

}  // namespace eng
