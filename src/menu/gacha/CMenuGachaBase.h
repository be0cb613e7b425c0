// The base of the scratch scenes' controllers: a touch layer in front of the gacha's UI (priority -1000,
// one touch at a time) that turns every finger move into one stroke segment on the scratch-card panel,
// lets touches that begin on a shown panel button through to the button, and on lifting the finger ends
// the fading seals and starts the reveal once enough cards are uncovered. Also the panel's delegate, and
// the small state stack that waits for the wipe before the opening shine. Main thread only.
#pragma once

#include <array>

#include "engine/base/Geometry.h"
#include "engine/input/GestureLayer.h"
#include "ui/CUIDelegate.h"

class CUIGachaScratchBase;
namespace eng::ui {
class TouchGroup;
}

class CMenuGachaBase : public eng::GestureLayer, public CUIDelegate {
public:
    static constexpr int kTouchPriority = -1000;
    static constexpr int kStateStackMax = 8;
    static constexpr const char* kExcessScene = "menuexcesscharacard";

    using State = void (CMenuGachaBase::*)();

    ~CMenuGachaBase() override;
    virtual const char* GetClassName() const = 0;

    void callbackMenu(const char* command) override {}
    void callbackGachaScratchStart(const char* command, unsigned card, unsigned order) override {}
    virtual void callbackFinishOpenCard() {}

    bool xtTouchesBegan(const eng::Point& point) override;
    void xtTouchesMoved(const eng::Point& point) override;
    void xtTouchesEnded(const eng::Point& point) override;

    void update(float dt) override;
    void StateFirst();
    void SetScratchWait();
    void StateScratchWait() {}
    virtual void Terminate();

    CUIGachaScratchBase* GetPanel() const { return mPanel; }
    eng::ui::TouchGroup* GetLayer() const { return mLayer; }
    State Current() const { return mCurrent; }

protected:
    CMenuGachaBase() = default;
    // The UI layer, the panel (retained) with its allowance and rate kind; false without a panel.
    bool InitBase(CUIGachaScratchBase* (*make)(eng::ui::TouchGroup*, CUIDelegate*), unsigned allowance,
                  unsigned rateKind);
    // The state stack, the frame update and the touch settings.
    void StartScene();
    void PushState(State state);
    // Drops the current state: the one pushed before it runs next (none when the stack empties).
    void PopState();
    // Empties the state stack.
    void ClearStates();
    // Puts reply result `index` (clamped to the list) under `card`; nothing for an empty list.
    void AssignResult(unsigned card, unsigned index);
    // "finish_opencard" and "CLOSE", the words every scratch scene answers; false for other words.
    bool HandleCommonCommand(const char* command);

private:
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIGachaScratchBase* mPanel = nullptr;
    eng::Point mLastPoint;
    std::array<State, kStateStackMax> mStates{};
    int mDepth = 0;
    State mCurrent = nullptr;
};
