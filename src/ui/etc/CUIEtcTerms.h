// The terms panel: the legal pages as buttons in a scroll list, each opening its page in the in-game
// web view, and a back button. Owned by the terms page. Main thread only.
#pragma once

#include "app/CWidgetBase.h"
#include "network/CNetworkManager.h"

class CUIDelegate;
namespace eng {
class Ref;
namespace ui {
class TouchGroup;
class Widget;
}  // namespace ui
}  // namespace eng

class CUIEtcTerms : public CWidgetBase {
public:
    static constexpr const char* kLayoutFile = "UI/menu_terms.json";
    static constexpr int kResolutionType = 1;
    static constexpr const char* kWebViewScene = "menuwebview";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    // The legal pages, by the order of the list's buttons.
    static constexpr int kPageCount = 5;
    static const CNetworkManager::nURLAction kPages[kPageCount];

    // Null (logged) without a layer or layout.
    static CUIEtcTerms* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    bool init(eng::ui::TouchGroup* layer, CUIDelegate* delegate);

    // A list button: its tag picks the page.
    void callbackToWeb(eng::Ref* sender);
    // Pushes the web view on the page, without the JavaScript channel.
    void toWebview(CNetworkManager::nURLAction page);
    void debug(CNetworkManager::nURLAction) {}

    eng::ui::Widget* GetRoot() const { return mRoot; }

private:
    void callbackBack(eng::Ref* sender);

    CUIDelegate* mDelegate = nullptr;
    eng::ui::Widget* mRoot = nullptr;
};
