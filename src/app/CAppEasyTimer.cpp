/*
 * Update goes on subtracting after expiry, so the remaining time sinks further below 0 until
 * Initialize or Reset.
 */
#include "app/CAppEasyTimer.h"

void CAppEasyTimer::Initialize(float seconds) {
    mRemaining = seconds;
    mOn = true;
}

bool CAppEasyTimer::Update(float dt) {
    if (!mOn) return true;
    mRemaining -= dt;
    return mRemaining >= 0.0f;
}

void CAppEasyTimer::Reset() {
    mOn = false;
    mRemaining = 0.0f;
}
