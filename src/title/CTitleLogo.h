// The title screen: the player's ID and the version, the title music, a tap that (once the terms are
// agreed to) runs the server start-up ("startup_t") and by its reply goes on to the first run, the
// resource download or home; three buttons open the title menu, the official site and the app
// promotion. Every return to it re-checks the terms and refreshes the labels.
#pragma once

#include "engine/scene/Layer.h"

namespace eng::ui {
class Button;
class LabelBMFont;
class TouchGroup;
}  // namespace eng::ui

class CAppModalUI2;

class CTitleLogo : public eng::Layer {
public:
    static constexpr const char* kLayoutFile = "UI/title_5.json";
    static constexpr int kResolutionType = 1;
    static constexpr const char* kIdLabel = "text_id";
    static constexpr const char* kVersionLabel = "text_version";
    static constexpr int kButtonNum = 3;
    static constexpr const char* mButtonNames[kButtonNum] = {"button_menu", "button_icon", "button_icon_2"};
    static constexpr const char* kStartUpScene = "startup_t";
    static constexpr const char* kPolicyScene = "menufirstpolicy";
    static constexpr const char* kTutorialScene = "menufirstcharaselect";
    static constexpr const char* kMenuScene = "titlemenu";
    static constexpr const char* kBrowserScene = "browserofficial";
    static constexpr const char* kPromotionScene = "menutoapplipromotionscene";
    // The browser's site of the first outside link.
    static constexpr int kOfficialSite = 4;
    static constexpr const char* kBgm = "Sound/bgm/BGM01.mp3";
    static constexpr const char* kSoundOK = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundStart = "Sound/se/SE_FINALSTRIKE_ATTACK.mp3";

    CTitleLogo() = default;
    ~CTitleLogo() override;
    bool init() override;
    // The title is on top again: a terms screen it opened may have been agreed to; the labels refresh.
    void ReInitialize();
    void SetLabel();
    // Takes a touch that begins while the title's scene is on top and not on an enabled button.
    bool touchBegan(eng::Touch* touch) override;
    void CallbackReleaseMenuButton(eng::Ref* sender);
    // Pushes the start-up request with the two callbacks below; nothing while one is under way.
    void GamePlayStart();
    void callbackNetworkSuccess();
    // The start-up was given up: the next touch starts again.
    void callbackNetworkFailed();
    void SceneChangeToMainMenu();
    void SceneChangeToTutorial();
    void Terminate() {}
    const char* GetClassName() const { return "CTitleLogo"; }

    bool IsStarted() const { return mStarted; }
    bool IsWaitingForTerms() const { return mWaitingForTerms; }
    eng::ui::TouchGroup* GetLayer() const { return mLayer; }
    eng::ui::LabelBMFont* GetIdLabel() const { return mIdLabel; }
    eng::ui::LabelBMFont* GetVersionLabel() const { return mVersionLabel; }
    eng::ui::Button* GetButton(int i) const { return mButtons[i]; }

private:
    bool IsOnTop() const;
    bool OnEnabledButton(const eng::Point& at) const;

    eng::ui::TouchGroup* mLayer = nullptr;
    eng::ui::LabelBMFont* mIdLabel = nullptr;
    eng::ui::LabelBMFont* mVersionLabel = nullptr;
    eng::ui::Button* mButtons[kButtonNum] = {};
    bool mStarted = false;
    bool mWaitingForTerms = false;
    CAppModalUI2* mDialog = nullptr;
};
