#include "battle/CTime60.h"

#include <algorithm>

namespace {

// Whole sixtieths in a time, rounded to the nearest step so float sums of 1/60 do not lose one.
int WholeSteps(float seconds) {
    return static_cast<int>(seconds * 60.0f + 0.5f);
}

}  // namespace

void CTime60::Init(float seconds) {
    mConsumed = seconds;
    mElapsed = seconds;
}

int CTime60::Update(float dt) {
    mElapsed += dt;
    // No lower bound: a negative delta yields a non-positive count, which callers treat as no step.
    const int steps = std::min(WholeSteps(mElapsed) - WholeSteps(mConsumed), kMaxStepsPerFrame);
    mConsumed += static_cast<float>(steps) * kStepSeconds;
    return steps;
}
