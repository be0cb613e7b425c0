// The starter choice of the first run: hosts the choice panel on its own layer, starts the guide's first
// message once the wipe has uncovered the screen, and opens the confirmation when a starter is chosen.
// Main thread only.
#pragma once

#include <array>

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIFirstCharaSelect;
namespace eng::ui {
class TouchGroup;
}

class CMenuFirstCharaSelect : public eng::Node, public CUIDelegate {
public:
    static constexpr int kLayerZOrder = 2;
    static constexpr int kStateStackMax = 4;
    static constexpr const char* kConfirmScene = "menufirstcharaselect_confirm";

    using State = void (CMenuFirstCharaSelect::*)();

    CMenuFirstCharaSelect() = default;
    ~CMenuFirstCharaSelect() override;
    // False when the panel cannot be made.
    bool init() override;
    // Runs the current state, then the panel.
    void update(float dt) override;
    // Waits while the wipe covers the screen, then types the guide's first message.
    void StateFadeWait();
    // Any word opens the confirmation.
    void callbackMenu(const char* command) override;
    // The confirmation was cancelled: the pictures float again.
    void ReInitialize();
    void Terminate();
    const char* GetClassName() const { return "CMenuFirstCharaSelect"; }

    CUIFirstCharaSelect* GetPanel() const { return mPanel; }
    eng::ui::TouchGroup* GetLayer() const { return mLayer; }
    State Current() const { return mCurrent; }

private:
    void PushState(State state);
    void PopState();

    eng::ui::TouchGroup* mLayer = nullptr;
    CUIFirstCharaSelect* mPanel = nullptr;
    std::array<State, kStateStackMax> mStates{};
    int mDepth = 0;
    State mCurrent = nullptr;
};
