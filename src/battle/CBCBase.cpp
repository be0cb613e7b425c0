#include "battle/CBCBase.h"

CBCBase::CBCBase() {
    setDuration(0.0f);
}

void CBCBase::update(float t) {
    if (mState == kNotStarted) {
        mState = kRunning;
        Start();
        // Start may have ended the command itself.
        if (mState != kRunning) return;
    }
    if (mState != kRunning) return;
    if (!Update(t)) {
        mState = kFinished;
        Finish();
    }
}
