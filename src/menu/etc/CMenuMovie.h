// The movie menu of the scene "menumovie": over the movie choice, the recording community's play videos
// or the official video site in the device browser. Lives inside its scene; Terminate (also from the
// destructor) releases the panel.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIMovie;
namespace eng::ui {
class TouchGroup;
}

class CMenuMovie : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kLobiScene = "menutolobiscene";
    static constexpr const char* kBrowserScene = "browserofficial";
    // The official video site of the browser's site table.
    static constexpr int kSiteVideo = 3;
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    ~CMenuMovie() override;
    bool init() override;
    const char* GetClassName() const { return "CMenuMovie"; }
    // "CLOSE" leaves; "lobi" and "youtube" open their hand-offs; other words are ignored.
    void callbackMenu(const char* command) override;
    void ReInitialize();
    void KeyBackClicked();
    void Terminate();

    CUIMovie* GetPanel() const { return mPanel; }

private:
    eng::ui::TouchGroup* mUILayer = nullptr;
    CUIMovie* mPanel = nullptr;
};
