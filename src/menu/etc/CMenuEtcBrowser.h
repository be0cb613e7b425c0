// The browser hand-off of the scene "browserofficial": the confirm panel, then, after the player's
// answer, a few frames of paused game and blocked input, the device browser opened on yes, and the
// scene popped. Also the scene's parameter object (a site of the panel's table, or an address).
// Lives inside its scene; the scene calls Terminate before the node goes.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CAppModalUI2;
class CUIEtcBrowser;
namespace eng::ui {
class TouchGroup;
}

class CMenuEtcBrowser : public eng::Node, public CUIDelegate {
public:
    // Scene key of the hand-off.
    static constexpr const char* kSceneKey = "browserofficial";
    // Room for the states below the current one.
    static constexpr int kStateStackSize = 7;
    // Frames waited after an answer, so the press shows before the browser takes over.
    static constexpr int kWaitFrames = 3;

    class CInitData : public eng::Ref {
    public:
        // Site index meaning that the text is the address to open.
        static constexpr int32_t kIndexAddress = -1;

        // Autoreleased; the scene retains it while it runs.
        static CInitData* create(int32_t index, const std::string& text);

        int32_t mIndex = kIndexAddress;
        std::string mText;
    };

    // Null (logged) without data or when the confirm cannot be made.
    static CMenuEtcBrowser* create(CInitData* data);
    ~CMenuEtcBrowser() override;
    bool init(CInitData* data);
    void update(float dt) override;

    const char* GetClassName() const { return "CMenuEtcBrowser"; }
    void callbackMenu(const char* command) override;
    // Re-entry of the scene: forwarded to the confirm panel.
    void ReInitialize();
    // Releases the panel and the data, destroys the blocking dialog and gives back the game speed saved
    // at the press. A second call does nothing.
    void Terminate();

    CUIEtcBrowser* GetPanel() const { return mPanel; }
    CAppModalUI2* GetBlockDialog() const { return mBlockDialog; }

private:
    using State = void (CMenuEtcBrowser::*)();

    // False once the stack is full: the push is refused and the caller stops pushing.
    bool PushState(State state);
    void PopState();
    void WaitState();
    void ToBrowserState();
    void EndState();

    eng::ui::TouchGroup* mUILayer = nullptr;
    CUIEtcBrowser* mPanel = nullptr;
    CInitData* mData = nullptr;
    CAppModalUI2* mBlockDialog = nullptr;
    State mStates[kStateStackSize] = {};
    int mStateCount = 0;
    State mState = nullptr;
    float mSavedSpeed = 0.0f;
    bool mSpeedSaved = false;
    bool mTerminated = false;
};
