// Instant actions: done at once, applied by one update (a tick updates with 1). Show, Hide,
// ToggleVisibility, Place, RemoveSelf and the call-function family. A call-function runs its function
// on every update, so stepping it directly with update(1.0) outside the action manager runs it even when
// it was never started; the node argument is then null. Call-functions retain the object whose member
// they call (and CallFuncO its argument) until they are destroyed.
#pragma once

#include <functional>

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/Selectors.h"

namespace eng {

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return true; }
    void step(float dt) override { update(1.0f); }
    ActionInstant* clone() const override;
    // Instant actions are their own reverse unless they say otherwise.
    ActionInstant* reverse() const override { return clone(); }
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
    ToggleVisibility* clone() const override { return create(); }
};

// Sets the target's position.
class Place : public ActionInstant {
public:
    static Place* create(const Point& position);
    void update(float t) override;
    Place* clone() const override { return create(mPosition); }

private:
    Point mPosition;
};

// Removes the target from its parent (with or without cleanup).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    RemoveSelf* clone() const override { return create(mCleanup); }

private:
    bool mCleanup = true;
};

// Calls target->*selector(), or a function.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(Ref* selectorTarget, SEL_CallFunc selector);
    static CallFunc* create(std::function<void()> function);
    ~CallFunc() override;

    void update(float t) override { execute(); }
    // Runs the call now.
    virtual void execute();
    CallFunc* clone() const override;
    Ref* getSelectorTarget() const { return mSelectorTarget; }

protected:
    // Retains `target` (null allowed).
    void setSelectorTarget(Ref* target);

    Ref* mSelectorTarget = nullptr;

private:
    SEL_CallFunc mSelector = nullptr;
    std::function<void()> mFunction;
};

// Calls target->*selector(node) with the node the action runs on (null when never started).
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(Ref* selectorTarget, SEL_CallFuncN selector);
    static CallFuncN* create(std::function<void(Node*)> function);
    void execute() override;
    CallFuncN* clone() const override;

private:
    SEL_CallFuncN mSelector = nullptr;
    std::function<void(Node*)> mFunction;
};

// Calls target->*selector(node, data); the data pointer is passed through untouched.
class CallFuncND : public CallFunc {
public:
    static CallFuncND* create(Ref* selectorTarget, SEL_CallFuncND selector, void* data);
    void execute() override;
    CallFuncND* clone() const override;

private:
    SEL_CallFuncND mSelector = nullptr;
    void* mData = nullptr;
};

// Calls target->*selector(object); the object is retained while the action lives.
class CallFuncO : public CallFunc {
public:
    static CallFuncO* create(Ref* selectorTarget, SEL_CallFuncO selector, Ref* object);
    ~CallFuncO() override;
    void execute() override;
    CallFuncO* clone() const override;
    Ref* getObject() const { return mObject; }

private:
    SEL_CallFuncO mSelector = nullptr;
    Ref* mObject = nullptr;
};

}  // namespace eng
