// The gift-code page's panel: the input frame of the name dialog's layout titled for a gift code, whose
// close button pops the page. Gift codes are entered on a web page; no screen enters this one. Built on
// its owner's UI layer; main thread only.
#pragma once

#include "app/CWidgetBase.h"

class CUIDelegate;
namespace eng {
class Ref;
namespace ui {
class TouchGroup;
class Widget;
}  // namespace ui
}  // namespace eng

class CUIEtcSerialCode : public CWidgetBase {
public:
    static constexpr const char* kLayoutFile = "UI/dialog_input.json";
    static constexpr int kResolutionType = 1;
    static constexpr const char* kTitle = "シリアルコード";
    static constexpr const char* kButton = "決定する";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    // Null (logged) without a layer or a readable layout.
    static CUIEtcSerialCode* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    bool init(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    void Terminate() {}
    void callbackClose(eng::Ref* sender);

    eng::ui::Widget* GetRoot() const { return mRoot; }

private:
    CUIDelegate* mDelegate = nullptr;
    eng::ui::Widget* mRoot = nullptr;
};
