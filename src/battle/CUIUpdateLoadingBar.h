// Drains (or fills) a loading bar from its old percent to a new one over one second, every frame.
#pragma once

#include "engine/scene/Node.h"

namespace eng::ui {
class LoadingBar;
}

class CUIUpdateLoadingBar : public eng::Node {
public:
    // How long a drain takes, seconds; elapsed time stops growing past kElapsedCap.
    static constexpr float kDrainSeconds = 1.0f;
    static constexpr float kElapsedCap = 2.0f;

    static CUIUpdateLoadingBar* create(eng::ui::LoadingBar* bar);
    bool init() override;
    void update(float dt) override;

    // Starts a drain from the bar's current percent to `percent`.
    void DrainTo(int percent);
    // Shows `percent` at once and stops any drain.
    void Set(int percent);
    bool IsRunning() const { return mRunning; }
    eng::ui::LoadingBar* GetBar() const { return mBar; }

private:
    eng::ui::LoadingBar* mBar = nullptr;
    int mDelta = 0;
    int mStart = 0;
    bool mRunning = false;
    float mElapsed = 0.0f;
};
