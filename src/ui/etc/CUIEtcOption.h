// The options page's panel: one row per option of the save data (child i of the scroll view is option i)
// with its on and off buttons, a short notice after each switch, and the way back, which tells the
// server the notification setting when it changed while the page was open. Built on its owner's UI
// layer; main thread only.
#pragma once

#include <array>

#include "app/CWidgetBase.h"

class CAppModalUI2;
class CAppScrollViewSlider;
class CUIDelegate;
namespace eng {
class Ref;
namespace ui {
class Button;
class TouchGroup;
class Widget;
}  // namespace ui
}  // namespace eng

class CUIEtcOption : public CWidgetBase {
public:
    static constexpr const char* kLayoutFile = "UI/menu_option_3.json";
    static constexpr int kResolutionType = 1;
    // Rows the scroll view can hold (option numbers 0 to 5).
    static constexpr int kRowNum = 6;
    static constexpr int kNotifyDialog = 14;
    static constexpr const char* kOptionScene = "menuetcoption_t";
    static constexpr const char* kBgm = "Sound/bgm/BGM01.mp3";
    static constexpr const char* kSoundOK = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kTextOff = "無効にしました。";
    static constexpr const char* kTextOn = "有効にしました。";
    static constexpr const char* kButtonOK = "OK";

    // Null (logged) without a layer or a readable layout.
    static CUIEtcOption* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    ~CUIEtcOption() override;
    bool init(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    void Terminate();

    void callbackToOn(eng::Ref* sender);
    void callbackToOff(eng::Ref* sender);
    void callbackToBack(eng::Ref* sender);
    void callbackToOk(eng::Ref* sender);
    // Opens the notice with `text` (the dialog manager's topmost layer).
    void SetNotify(const char* text);
    // What a switch does at once beyond its bit: the music stops or starts again.
    void Progress(int option, bool off);
    void debug(int option) {}

    eng::ui::Button* GetOnButton(int option) const;
    eng::ui::Button* GetOffButton(int option) const;
    CAppModalUI2* GetNotice() const { return mNotice; }
    bool IsNotificationChanged() const { return mNotificationChanged; }
    eng::ui::Widget* GetRoot() const { return mRoot; }

private:
    // The option a switch button stands for; -1 for anything else.
    int OptionOf(eng::Ref* sender) const;
    void Switch(int option, bool off);
    void CloseNotice();

    CUIDelegate* mDelegate = nullptr;
    CAppScrollViewSlider* mScrollLink = nullptr;
    std::array<eng::ui::Button*, kRowNum> mOnButtons{};
    std::array<eng::ui::Button*, kRowNum> mOffButtons{};
    CAppModalUI2* mNotice = nullptr;
    bool mNotificationChanged = false;
    eng::ui::Widget* mRoot = nullptr;
};
