// A full-screen layer that swallows every touch reaching it: the blocking layers around dialogs, of the
// fade wipe, the recording overlay, the download window and the battle cockpit, each at its own priority.
// Also the never-used singleton holder of one such window. Main thread only.
#pragma once

#include "app/TSingleton.h"
#include "engine/scene/Layer.h"

class CAppModalWindow : public eng::Layer {
public:
    // The priority a window takes when it is made; its owner moves it.
    static constexpr int kDefaultPriority = -9000;

    static CAppModalWindow* create();
    bool init() override;
    // Claims (and so swallows) every touch.
    bool touchBegan(eng::Touch* touch) override { return true; }

    void setModalPriority(int priority) { setTouchPriority(priority); }
    // Turns the touch handling on or off (a setter, despite the name).
    void IsTouch(bool on) { setTouchEnabled(on); }
};

class CAppModalWindowManager : public eng::Node, public TSingleton<CAppModalWindowManager> {
public:
    static CAppModalWindowManager* create();
    CAppModalWindowManager();
    ~CAppModalWindowManager() override;
    // Makes the hidden, touch-off window; false when it exists already.
    bool init() override;
    // Visibility and touch of the window.
    void Show(bool show);
    bool IsShow() const;

private:
    CAppModalWindow* mWindow = nullptr;
};
