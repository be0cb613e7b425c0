#include "effect/CBCBattleActionPipe.h"

namespace {

// The wrapped action is run as an instant action: one update at its end.
constexpr float kRunToEnd = 1.0f;

}  // namespace

CBCBattleActionPipe* CBCBattleActionPipe::create(eng::FiniteTimeAction* action) {
    CBCBattleActionPipe* pipe = eng::MakeAutoreleased<CBCBattleActionPipe>();
    if (action) action->retain();
    pipe->mAction = action;
    return pipe;
}

CBCBattleActionPipe::~CBCBattleActionPipe() {
    if (mAction) mAction->release();
}

void CBCBattleActionPipe::update(float t) {
    if (!mDone && mAction) {
        // Held across the call: the wrapped function may drop the last other reference to the pipe's owner.
        eng::FiniteTimeAction* action = mAction;
        mAction = nullptr;
        action->update(kRunToEnd);
        action->release();
    }
    mDone = true;
}
