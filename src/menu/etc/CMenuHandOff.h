// What the app-promotion and recording-community hand-offs share: five frames of paused game under an
// empty dimming dialog that takes every touch (three waits, the subclass's hand-off state, the end that
// pops the scene). The game speed comes back on Terminate; a subclass's Terminate must call this one.
#pragma once

#include "engine/scene/Node.h"

class CAppModalUI2;

class CMenuHandOff : public eng::Node {
public:
    static constexpr int kStateStackSize = 7;
    static constexpr int kWaitFrames = 3;

    ~CMenuHandOff() override;
    void update(float dt) override;
    // Gives the saved game speed back and destroys the overlay; a second call does nothing.
    void Terminate();

    CAppModalUI2* GetOverlay() const { return mOverlay; }

protected:
    // A subclass's own state is cast to this type; it only ever runs on that subclass.
    using State = void (CMenuHandOff::*)();

    // Shows the overlay, pauses the game and pushes the states around the hand-off.
    void Begin(State handOff);
    void PushState(State state);
    void PopState();
    void WaitState();
    void EndState();

private:
    State mStates[kStateStackSize] = {};
    int mStateCount = 0;
    State mState = nullptr;
    CAppModalUI2* mOverlay = nullptr;
    float mSavedSpeed = 1.0f;
    bool mTerminated = false;
};
