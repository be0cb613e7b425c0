// The timed scratch phase on the defender's hull: the touch layer the finger scratches through, the
// sparkles over what it opens, the phase clock shown on the cockpit, and the fixed frame rate while it
// runs. The battle layer owns one, prepares it for each scratch phase, starts it, steps it every frame
// of the scratch state and ends it when the time is up or everything is open. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "app/CAppSpeed.h"

namespace eng {
class Node;
}  // namespace eng

class CBattleDelegate;
class CScratchEffect;
class CScratchMove;

class CScratchState {
public:
    // The cockpit's scratch windows are moved in and out over this long, seconds.
    static constexpr float kWindowSeconds = 0.25f;
    // The fixed frame rate reason of the phase.
    static constexpr uint32_t kFixFpsReason = CAppSpeed::kFixFpsBattleA;
    // The duration before Initialize and after Terminate, seconds.
    static constexpr float kIdleDuration = 1.0f;
    // With the clock held, the phase never gets closer to its end than this, seconds.
    static constexpr float kHoldMargin = 1.0f;
    // The elapsed time of a phase that has ended.
    static constexpr float kEnded = -1.0f;

    CScratchState();
    ~CScratchState();
    CScratchState(const CScratchState&) = delete;
    CScratchState& operator=(const CScratchState&) = delete;

    // Puts the (hidden) touch layer into the battle layer `node` and sets the phase's length in seconds.
    // A second call starts over as after Terminate.
    void Initialize(eng::Node* node, float duration);
    // Lays the sparkle grid over the current defender; over one whose surface is not built yet (an
    // island), Start lays it.
    void PreStart(CBattleDelegate* mediator);
    // The layer shown, the cockpit's count window in and its start window out, the clock from 0, the
    // fixed frame rate on.
    void Start(CBattleDelegate* mediator);
    // One frame of the running phase.
    void Update(float dt, CBattleDelegate* mediator);
    bool IsFinished() const { return mElapsed >= mDuration; }
    // Every scratch target of the defender is open.
    bool IsAllOpened(CBattleDelegate* mediator) const;
    // Both cockpit windows out, the layer hidden, the fixed frame rate off.
    void End(CBattleDelegate* mediator);
    // Drops the sparkles and the grid, takes the touch layer out of the battle layer, and clears the
    // clock. A phase still running gives its fixed frame rate back. A second call does nothing more.
    void Terminate();

    // The seconds the cockpit shows for an elapsed time.
    static int TimerValue(float duration, float elapsed);

    float Elapsed() const { return mElapsed; }
    float Duration() const { return mDuration; }
    bool IsHold() const { return mHold; }
    CScratchEffect* Effect() const { return mEffect.get(); }
    CScratchMove* Move() const { return mMove; }

private:
    uint8_t Level() const;

    std::unique_ptr<CScratchEffect> mEffect;
    // Retained besides the battle layer, which may drop its children first.
    CScratchMove* mMove = nullptr;
    float mElapsed = 0.0f;
    float mDuration = kIdleDuration;
    bool mHold = false;
    // Between Start and End: the fixed frame rate is ours.
    bool mRunning = false;
    // PreStart found no surface: Start lays the grid.
    bool mPrepareAtStart = false;
};
