// The boot logo layer: the logo shows between two fades of a black layer, then the title replaces the
// boot scene ("titlelogo").
#pragma once

#include "engine/scene/Layer.h"

namespace eng {
class LayerColor;
namespace ui {
class TouchGroup;
}
}  // namespace eng

class CTitleBoot : public eng::Layer {
public:
    // The logo sequence on the black layer, in seconds: the black fades away, the logo stays, the
    // black comes back, and holds before the title.
    static constexpr float kFadeOutSeconds = 1.0f;
    static constexpr float kLogoSeconds = 3.0f;
    static constexpr float kFadeInSeconds = 1.0f;
    static constexpr float kBlackHoldSeconds = 1.0f;
    static constexpr const char* kNextScene = "titlelogo";
    static constexpr const char* kLayoutFile = "UI/logo.json";
    static constexpr int kResolutionType = 1;

    CTitleBoot() = default;
    ~CTitleBoot() override;
    // The logo under an opaque black layer; uncovers a covering wipe; the sequence starts on the first
    // update.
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
    const char* GetClassName() const { return "CTitleBoot"; }

    eng::LayerColor* GetBlackLayer() const { return mBlack; }
    eng::ui::TouchGroup* GetLayer() const { return mLayer; }
    // True once the hand-over to the title was made.
    bool IsHandedOver() const { return mHandedOver; }

private:
    eng::ui::TouchGroup* mLayer = nullptr;
    bool mHandedOver = false;
    void (CTitleBoot::*mState)() = nullptr;
    eng::LayerColor* mBlack = nullptr;
};
