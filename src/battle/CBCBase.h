// Base of the battle's command actions: a zero-length engine action that runs inside the done-driven
// sequences of the cut scenes. It starts on its first update, runs until its Update answers false and
// then finishes; the sequence moves on once the done test holds, so even a command that ends at once
// costs one frame. Main thread only.
#pragma once

#include "engine/action/Action.h"

class CBCBase : public eng::FiniteTimeAction {
public:
    enum nState : int {
        kNotStarted = 0,
        kRunning = 1,
        kFinished = 2,
        // Finished value of the commands that end from a callback (effects, ship states).
        kFinishedByCallback = 3,
    };

    CBCBase();

    // One frame of the command; `t` is the sequence's normalised time, not the frame delta.
    void update(float t) override;
    bool isDone() const override { return mState == kFinished; }

    void State(int state) { mState = state; }
    int GetState() const { return mState; }

    virtual void Start() {}
    // True while the command must keep running; the default is a one-frame command.
    virtual bool Update(float t) { return false; }
    virtual void Finish() {}

protected:
    int mState = kNotStarted;
};
