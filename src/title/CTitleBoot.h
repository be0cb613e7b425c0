// The boot logo layer: the logo shows between two fades of a black layer, then the title replaces the
// boot scene ("titlelogo").
// A stand-in until the screen is built: it shows its class name in place of the logo and records what
// the scenes and screens call on it (CStandInScreen); its logo sequence and hand-over are real.
#pragma once

#include "ui/CStandInScreen.h"

namespace eng {
class LayerColor;
}

class CTitleBoot : public CStandInScreen {
public:
    // The logo sequence on the black layer, in seconds: the black fades away, the logo stays, the
    // black comes back, and holds before the title.
    static constexpr float kFadeOutSeconds = 1.0f;
    static constexpr float kLogoSeconds = 3.0f;
    static constexpr float kFadeInSeconds = 1.0f;
    static constexpr float kBlackHoldSeconds = 1.0f;
    static constexpr const char* kNextScene = "titlelogo";

    CTitleBoot() : CStandInScreen("CTitleBoot") {}
    // The placeholder under an opaque black layer; uncovers a covering wipe; the sequence starts on the
    // first update.
    bool init() override;
    // Runs the current state.
    void update(float dt) override;

    // Runs once: the logo sequence, ending in CallbackFadeFinish.
    void StateInitializeWait();
    void CallbackFadeFinish();
    // Replaces the boot scene by the title. Trap: a boot scene covered by another scene waits until it is
    // on top again, so the hand-over never replaces a screen that is not its own.
    void StateNextScene();
    void Terminate() {}

    eng::LayerColor* GetBlackLayer() const { return mBlack; }

private:
    void (CTitleBoot::*mState)() = nullptr;
    eng::LayerColor* mBlack = nullptr;
};
