// The hand-off to the maker's app-promotion page (scene "menutoapplipromotionscene"): for five frames the
// game is paused under an empty dimming dialog that takes every touch; the fourth opens the page on the
// Java side and the fifth leaves the scene. The game speed comes back on Terminate (also from the
// destructor).
#pragma once

#include "engine/scene/Node.h"

class CAppModalUI2;

class CMenuToAppliPromotion : public eng::Node {
public:
    static constexpr int kStateStackSize = 7;
    static constexpr int kWaitFrames = 3;
    // The activity's static method that opens the page.
    static constexpr const char* kJavaMethod = "openAppliPromotion";
    static constexpr const char* kJavaSignature = "()V";

    ~CMenuToAppliPromotion() override;
    bool init() override;
    void update(float dt) override;
    const char* GetClassName() const { return "CMenuToAppliPromotion"; }
    // Gives the saved game speed back and destroys the overlay; a second call does nothing.
    void Terminate();

    CAppModalUI2* GetOverlay() const { return mOverlay; }

private:
    using State = void (CMenuToAppliPromotion::*)();

    void PushState(State state);
    void PopState();
    void WaitState();
    void ToAppliPromotionState();
    void EndState();

    State mStates[kStateStackSize] = {};
    int mStateCount = 0;
    State mState = nullptr;
    CAppModalUI2* mOverlay = nullptr;
    float mSavedSpeed = 1.0f;
    bool mTerminated = false;
};
