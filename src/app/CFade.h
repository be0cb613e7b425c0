// The fade wipe: a full-screen picture that slides in from the left over a colour fading up (cover) and
// slides out to the right while the colour fades away (uncover). While shown it swallows touches at
// -8000 and the scene manager holds the back key back. One instance, CFadeST, on the stable node.
// Main thread only.
#pragma once

#include "app/CAppEaseMove.h"
#include "app/TSingleton.h"
#include "engine/scene/Node.h"

namespace eng {
class FiniteTimeAction;
namespace ui {
class TouchGroup;
}
}  // namespace eng

class CAppModalWindow;
class CAppWhiteSprite;

class CFade : public eng::Node {
public:
    enum nState : int {
        kStateIdle = 0,
        kStateCovering = 1,
        kStateCovered = 3,
        kStateUncovering = 4,
        kStateUncovered = 6
    };
    enum nFadeColor : int { kColorBlack = 0, kColorWhite = 1 };
    enum nFade : int { kFadeCover = 1, kFadeUncover = 4 };

    // The duration callers pass, in seconds.
    static constexpr float kDefaultTime = 0.5f;
    // Durations up to this jump to the end at once.
    static constexpr float kInstantTime = 0.01f;
    // The touch priority of the blocking window: ahead of every normal dialog.
    static constexpr int kTouchPriority = -8000;
    // The z order on the stable node: above every scene, dialog and the recording layer.
    static constexpr int kZOrder = 100;
    static constexpr int kEndActionTag = -1;
    static constexpr const char* kLayoutFile = "UI/wipe_1.json";
    static constexpr const char* kAtlasPlist = "UI/pack.plist";
    static constexpr const char* kAtlasTexture = "UI/pack.png";

    CFade();
    ~CFade() override;

    // Builds the blocking window, colour sprite and wipe layer; hidden, off screen left.
    bool init() override;
    // Starts a cover or uncover; ignored (end action not run) while a wipe moves. `end` may be null.
    void Fade(nFadeColor colour, nFade mode, float seconds, eng::FiniteTimeAction* end);
    // True while a wipe moves.
    bool IsBusy() const;
    // True while the screen is covered or a wipe moves.
    bool IsFadeOut() const;
    nState GetState() const { return mState; }
    bool IsShown() const { return mShown; }

    // Steps the opacity ramp.
    void update(float dt) override;

    // The wipe layer's resting point for a state, from the window size.
    static eng::Point FadePosition(nState state);
    static eng::Color3B getFadeColor(nFadeColor colour);

    CAppWhiteSprite* GetColorSprite() const { return mColorSprite; }
    eng::ui::TouchGroup* GetWipeLayer() const { return mWipeLayer; }
    CAppModalWindow* GetBlockingWindow() const { return mWindow; }

protected:
    eng::FiniteTimeAction* createEnd(nFade mode, eng::Node* node, eng::FiniteTimeAction* end, bool appeared,
                                     int tag);
    void callbackFuncAppeared();
    void callbackFuncHide();
    void _Show(bool visible);
    void _Position(const eng::Point& point);

private:
    // Steps a stored end action once with progress 1 and lets go of it.
    static void RunEnd(eng::FiniteTimeAction*& end);

    nState mState = kStateIdle;
    eng::FiniteTimeAction* mUncoverEnd = nullptr;
    eng::FiniteTimeAction* mCoverEnd = nullptr;
    CAppWhiteSprite* mColorSprite = nullptr;
    eng::ui::TouchGroup* mWipeLayer = nullptr;
    CAppModalWindow* mWindow = nullptr;
    CAppLineMove1 mOpacity;
    bool mOpacityRunning = false;
    bool mShown = false;
};

class CFadeST : public CFade, public TSingleton<CFadeST> {
public:
    // Initialised and autoreleased, and the singleton; null when it cannot be built.
    static CFadeST* create();
    ~CFadeST() override;
};
