// An action that stands as one step of a self-driven sequence and runs the action it wraps exactly
// once: not done until it has been stepped, then it steps the wrapped action once with progress 1.0.
// Main thread only.
#pragma once

#include "engine/action/Action.h"

class CBCBattleActionPipe : public eng::FiniteTimeAction {
public:
    // Autoreleased; holds `action` (retained; may be null).
    static CBCBattleActionPipe* create(eng::FiniteTimeAction* action);

    ~CBCBattleActionPipe() override;

    // The first step runs the wrapped action once and lets go of it; later steps change nothing.
    void update(float t) override;
    bool isDone() const override { return mDone; }

private:
    eng::FiniteTimeAction* mAction = nullptr;
    bool mDone = false;
};
