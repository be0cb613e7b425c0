// The damage bar's one-second drain.
#include "battle/CUIUpdateLoadingBar.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Ref.h"
#include "engine/ui/UIControls.h"

CUIUpdateLoadingBar* CUIUpdateLoadingBar::create(eng::ui::LoadingBar* bar) {
    CUIUpdateLoadingBar* node = eng::MakeAutoreleased<CUIUpdateLoadingBar>();
    node->init();
    node->mBar = bar;
    return node;
}

bool CUIUpdateLoadingBar::init() {
    if (!Node::init()) return false;
    scheduleUpdate();
    return true;
}

void CUIUpdateLoadingBar::DrainTo(int percent) {
    // The start is what the bar shows now, so a call made mid-drain carries on from there without
    // a jump.
    mStart = mBar ? mBar->getPercent() : 0;
    // Positive when the bar falls, negative when it fills; the same arithmetic in update serves
    // both.
    mDelta = mStart - percent;
    mElapsed = 0.0f;
    mRunning = true;
}

void CUIUpdateLoadingBar::Set(int percent) {
    if (mBar) mBar->setPercent(percent);
    mRunning = false;
}

void CUIUpdateLoadingBar::update(float dt) {
    if (!mRunning) return;
    mElapsed = std::min(mElapsed + dt, kElapsedCap);
    const int step = int(float(mDelta) * mElapsed / kDrainSeconds);
    // The step is cut toward zero, so magnitudes are compared to cover filling as well. From 80 to
    // 50, half a second gives step 15 and shows 65.
    if (std::abs(step) < std::abs(mDelta)) {
        if (mBar) mBar->setPercent(mStart - step);
        return;
    }
    if (mBar) mBar->setPercent(mStart - mDelta);
    mRunning = false;
}
