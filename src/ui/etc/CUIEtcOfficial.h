// The official links panel: back, and the maker's homepage, Twitter, Facebook and video pages, each
// handed to the browser hand-off by its site. Owned by the official links page. Main thread only.
#pragma once

#include "app/CWidgetBase.h"
#include "engine/base/Selectors.h"

class CUIDelegate;
namespace eng::ui {
class TouchGroup;
class Widget;
}  // namespace eng::ui

class CUIEtcOfficial : public CWidgetBase {
public:
    static constexpr const char* kLayoutFile = "UI/menu_link_2.json";
    static constexpr int kResolutionType = 1;
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr int kButtonCount = 5;
    // The buttons and their handlers, in the same order.
    static const char* const ButtonNames[kButtonCount];
    static const eng::SEL_CallFuncO CallbackEvents[kButtonCount];

    // Null (logged) without a layer or layout.
    static CUIEtcOfficial* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    bool init(eng::ui::TouchGroup* layer, CUIDelegate* delegate);

    void callbackBack(eng::Ref* sender);
    void callbackHomepage(eng::Ref* sender);
    void callbackTwitter(eng::Ref* sender);
    void callbackFacebook(eng::Ref* sender);
    void callbackYoutube(eng::Ref* sender);

    eng::ui::Widget* GetRoot() const { return mRoot; }

private:
    static void ToBrowser(int site);

    CUIDelegate* mDelegate = nullptr;
    eng::ui::TouchGroup* mLayer = nullptr;
    eng::ui::Widget* mRoot = nullptr;
};
