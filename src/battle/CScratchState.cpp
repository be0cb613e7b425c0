/*
 * Runs the timed scratch phase by driving the touch layer, the sparkles, the cockpit and the frame
 * rate from one clock. The expected order is Initialize, PreStart, Start, Update once a frame,
 * then End; Terminate may come at any point. Update advances mElapsed, passes the remaining time
 * to the cockpit and lets the touch layer visit its stroke, which in turn feeds the sparkles.
 * mRunning records that the fixed frame rate is held, so that Terminate gives it back if End never
 * ran.
 */
#include "battle/CScratchState.h"

#include <algorithm>
#include <cstdint>

#include "app/CGameTool.h"
#include "battle/CBattleCockpit0.h"
#include "battle/CBattleDelegate.h"
#include "battle/CBattleShip.h"
#include "battle/CScratchEffect.h"
#include "battle/CScratchMove.h"
#include "engine/base/Log.h"

namespace {

void CockpitCommand(CBattleDelegate* mediator, CBattleCockpit0::nKind kind, int command) {
    CBattleCockpit0* cockpit = mediator ? mediator->Cockpit() : nullptr;
    if (cockpit) cockpit->Command(kind, command, CScratchState::kWindowSeconds, nullptr, nullptr);
}

}  // namespace

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// CScratchEffect, which the header only declares.
CScratchState::CScratchState() = default;

CScratchState::~CScratchState() {
    Terminate();
}

void CScratchState::Initialize(eng::Node* node, float duration) {
    Terminate();
    if (node == nullptr) eng::LogError("CScratchState: no battle layer; the scratch phase takes no touches");
    mMove = CScratchMove::create();
    if (mMove) {
        mMove->retain();
        mMove->Initialize(node);
        mMove->Show(false);
    }
    mDuration = duration;
    mElapsed = 0.0f;
    mHold = false;
    mEffect = std::make_unique<CScratchEffect>();
}

void CScratchState::PreStart(CBattleDelegate* mediator) {
    // An island gets its surface only from the phase's start cut, after this: its grid waits for Start.
    CBattleShip* defender = mediator ? mediator->Defender() : nullptr;
    mPrepareAtStart = defender && !defender->Scratch().IsInitialized();
    if (!mEffect) return;
    if (mPrepareAtStart) {
        // Drops the grid of an earlier defender, so no stale marks remain while this one waits for
        // its surface.
        mEffect->Terminate();
        return;
    }
    mEffect->Initialize(mediator, Level());
}

// Sparkles must use the same threshold as the strokes, so the touch layer's stored level wins; the
// setting stands in when there is no layer.
uint8_t CScratchState::Level() const {
    return mMove ? mMove->Level() : CScratchMove::SettingLevel();
}

void CScratchState::Start(CBattleDelegate* mediator) {
    // The grid is laid before touches are enabled, so it records the surface as it was before the
    // finger opened anything.
    if (mPrepareAtStart && mEffect) mEffect->Initialize(mediator, Level());
    mPrepareAtStart = false;
    if (mMove) mMove->Show(true);
    CockpitCommand(mediator, CBattleCockpit0::kKindChanceCount, 0);
    CockpitCommand(mediator, CBattleCockpit0::kKindChanceStart, 1);
    mHold = mediator && mediator->IsIslandTreasureGem();
    // Every phase runs its whole length, also one after an earlier phase ended.
    mElapsed = 0.0f;
    CGameTool::FixFps(true, kFixFpsReason);
    mRunning = true;
}

void CScratchState::Update(float dt, CBattleDelegate* mediator) {
    mElapsed += dt;
    // With a length of 10 the held clock stops at 9, so IsFinished stays false and the cockpit
    // keeps showing 1.
    if (mHold) mElapsed = std::min(mElapsed, mDuration - kHoldMargin);
    CBattleCockpit0* cockpit = mediator ? mediator->Cockpit() : nullptr;
    if (cockpit) cockpit->SetCockpitTimer(TimerValue(mDuration, mElapsed));
    if (mEffect) mEffect->Update();
    // Visit returns true when the stroke opened a cell, so the island boxes are not sent to the UI
    // on frames where nothing changed.
    if (mMove && mMove->Visit(mediator, mEffect.get()) && mediator) mediator->SetIslandBoxToUI();
}

bool CScratchState::IsAllOpened(CBattleDelegate* mediator) const {
    CBattleShip* defender = mediator ? mediator->Defender() : nullptr;
    return defender && defender->IsAllPointOpened();
}

void CScratchState::End(CBattleDelegate* mediator) {
    // At -1 the clock lies below any length of zero or more, so IsFinished does not report the
    // ended phase again.
    mElapsed = kEnded;
    CockpitCommand(mediator, CBattleCockpit0::kKindChanceStart, 1);
    CockpitCommand(mediator, CBattleCockpit0::kKindChanceCount, 1);
    if (mMove) mMove->Show(false);
    CGameTool::FixFps(false, kFixFpsReason);
    mRunning = false;
}

void CScratchState::Terminate() {
    if (mEffect) mEffect->Terminate();
    mEffect.reset();
    // Our own reference keeps the layer alive through its removal from the parent; it is released
    // after that.
    if (mMove) {
        mMove->removeFromParentAndCleanup(true);
        mMove->release();
        mMove = nullptr;
    }
    if (mRunning) CGameTool::FixFps(false, kFixFpsReason);
    mRunning = false;
    mElapsed = 0.0f;
    mDuration = kIdleDuration;
    mHold = false;
    mPrepareAtStart = false;
}

// Whole seconds, cut off: 10 - 3.2 leaves 6.8 and shows 6, and the last part of a second shows 0.
int CScratchState::TimerValue(float duration, float elapsed) {
    const float left = duration - elapsed;
    // Also keeps a NaN or a huge value from reaching the integer conversion.
    if (!(left > 0.0f)) return 0;
    // INT32_MAX as a float rounds up to 2147483648, so the comparison must be >= to keep that
    // value out of the cast.
    return left >= static_cast<float>(INT32_MAX) ? INT32_MAX : static_cast<int>(left);
}
