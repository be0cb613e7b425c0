// The tips window: a random tip from the tips master data on the tips dialog, shown while a battle
// loads or waits. By its options it takes taps (blocking the touches meant for the screen below),
// stands at the topmost dialog z-order and pops in; a tap after the pop-in calls the owner's callback
// and plays the OK sound. The owner adds the node, keeps it and calls Terminate before releasing it.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Selectors.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

class CAppModalUI2;

class CUITips : public eng::Node {
public:
    // Option bits.
    enum nOption : uint32_t {
        kOptionTap = 1,      // a full-screen tap area; the dialog blocks touches
        kOptionTopmost = 2,  // topmost z-order (110) instead of 90
        kOptionPopIn = 4,    // the window pops in
    };
    static constexpr int kDialogType = 42;
    static constexpr float kPopInSeconds = 0.2f;
    // The tip search: attempts, and tips drawn at random per attempt (the candidate list keeps growing).
    static constexpr int kSearchAttempts = 10;
    static constexpr int kTipsPerAttempt = 10;
    // The tip shown when the search finds none.
    static constexpr const char* kDefaultTipId = "ti0000";
    static constexpr const char* kWindowName = "image_window";
    static constexpr const char* kSoundOK = "Sound/se/SE_OK.mp3";

    // Open on return; null (logged) when the dialog cannot be made.
    static CUITips* create(uint32_t options);
    ~CUITips() override;
    bool init(uint32_t options);
    const char* GetClassName() const { return "CUITips"; }

    // What a tap after the pop-in calls first: `selector` on `target` (not retained), given this object.
    void SetTapCallback(eng::Ref* target, eng::SEL_CallFuncO selector);
    // Lets the dimmer draw again and destroys the dialog; a second call does nothing.
    void Terminate();

    // The tip text the search picks now ("[BR]" made line breaks); the default tip's when none.
    static std::string ChooseTipText();

    CAppModalUI2* GetDialog() const { return mDialog; }
    // The full-screen tap area; null when the dialog could not hold one.
    eng::ui::Widget* GetTapArea() const { return mTapArea; }
    bool IsReady() const { return mReady; }

private:
    void CallbackTap(eng::Ref* sender, eng::ui::TouchEventType type);
    void PopInDone();

    CAppModalUI2* mDialog = nullptr;
    eng::ui::Widget* mTapArea = nullptr;
    bool mReady = false;
    eng::Ref* mTapTarget = nullptr;
    eng::SEL_CallFuncO mTapSelector = nullptr;
};
