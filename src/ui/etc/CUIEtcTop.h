// The Etc menu top's panel: thirteen buttons in a scroll view with its bar, each naming one page; a
// press sends the button's name to the delegate. Under the friend button, the number of received friend
// requests with a pulsing badge. Built on its owner's UI layer. Main thread only.
#pragma once

#include "app/CWidgetBase.h"

class CAppScrollViewSlider;
class CUIDelegate;
namespace eng {
class Ref;
namespace ui {
class TouchGroup;
class Widget;
}  // namespace ui
}  // namespace eng

class CUIEtcTop : public CWidgetBase {
public:
    static constexpr int kButtonNum = 13;
    static constexpr const char* ButtonName[kButtonNum] = {
        "button_friend",     "button_announce", "button_item",   "button_character", "button_parts",
        "button_help",       "button_link",     "button_option", "button_name",      "button_serialcode",
        "button_devicecode", "button_terms",    "button_title"};
    static constexpr const char* kLayoutFile = "UI/menu_etc_2.json";
    static constexpr int kResolutionType = 1;
    static constexpr const char* kNoFriendRequest = "申請はありません";
    static constexpr const char* kFriendText = "%u名から申請がきています";

    // Null (logged) without a layer or a readable layout.
    static CUIEtcTop* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    ~CUIEtcTop() override;
    bool Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    void Terminate();
    // The friend button's request count and badge.
    void setFriendInfo();
    void ReInitialize() { setFriendInfo(); }
    // On a button that stands for the received friend requests: their count in its "text_2" (`none`
    // when there are none) and its "image_new" badge, pulsing while there are some.
    static void ShowFriendRequests(eng::ui::Widget* button, const char* none);

    void buttonPush(eng::Ref* sender);
    eng::ui::Widget* GetRoot() const { return mRoot; }

private:
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIDelegate* mDelegate = nullptr;
    CAppScrollViewSlider* mScrollLink = nullptr;
    eng::ui::Widget* mRoot = nullptr;
};
