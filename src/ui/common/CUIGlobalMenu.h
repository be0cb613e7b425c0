// The menu frame's bar of seven tabs at the bottom of every menu screen, each with a pulsing NEW badge.
// A press sends the tab's scene key to the delegate; the badges follow the tabs' NEW values in the
// menu's temporary data. Built on the "menu" layer and owned by the menu frame. Main thread only.
#pragma once

#include <array>

#include "app/CWidgetBase.h"
#include "engine/ui/Widget.h"

class CUIDelegate;
namespace eng::ui {
class Button;
class TouchGroup;
}  // namespace eng::ui

class CUIGlobalMenu : public CWidgetBase {
public:
    static constexpr int kTabNum = 7;
    static constexpr const char* kButtonNames[kTabNum] = {"button_home",      "button_quest", "button_battle",
                                                          "button_character", "button_ship",  "button_gacha",
                                                          "button_shop"};
    static constexpr const char* kSceneNames[kTabNum] = {"menuhome", "menumap",   "menudueltop", "menuchara",
                                                         "menuship", "menugacha", "menushop"};
    static constexpr const char* kLayoutFile = "UI/globalmenu_2.json";
    static constexpr const char* kBadgeName = "image_new";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    // Layout placement kind of CAppTool::pWidget.
    static constexpr int kResolutionType = 1;

    // Built on `layer`, which the panel holds until it goes; null (logged) without a layer or a readable
    // layout.
    static CUIGlobalMenu* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    ~CUIGlobalMenu() override;
    // Removes its widget from the layer and builds it again (after a resource reload).
    void ReCreate();
    // Shows each tab's badge when the tab's NEW value is not zero.
    void Refresh();
    // Takes the widget off the layer; the owner calls it before releasing the panel.
    void Terminate();

    eng::ui::Widget* GetRoot() const { return mRoot; }
    eng::ui::Button* GetTabButton(int tab) const;
    eng::ui::Widget* GetBadge(int tab) const;

private:
    template <class T>
    friend T* CreatePanelOnLayer(eng::ui::TouchGroup* layer, CUIDelegate* delegate, const char* tag);
    bool Build();
    void CallbackRelease(eng::Ref* sender);

    CUIDelegate* mDelegate = nullptr;
    eng::ui::TouchGroup* mLayer = nullptr;
    eng::ui::Widget* mRoot = nullptr;
    std::array<eng::ui::Button*, kTabNum> mButtons{};
    std::array<eng::ui::Widget*, kTabNum> mBadges{};
};
