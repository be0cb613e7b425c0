// A text-entry panel on a caller's layer: the input dialog's layout with its text field enabled; every
// event of the field reports the field's current text to the delegate, and the two buttons report "OK"
// ("button_1") and "CLOSE" ("button_close"), told apart by their tags. Main thread only.
#pragma once

#include "app/CWidgetBase.h"
#include "engine/ui/Widget.h"

class CUIDelegate;
namespace eng::ui {
class TextField;
class TouchGroup;
}  // namespace eng::ui

class CUIDialogInput : public CWidgetBase {
public:
    static constexpr const char* kLayoutFile = "UI/dialog_input.json";
    static constexpr int kResolutionType = 1;
    static constexpr const char* kFieldName = "text_edit";
    static constexpr const char* kButtonNames[2] = {"button_1", "button_close"};
    // The layout's tags of the two buttons.
    static constexpr int kTagOK = 1;
    static constexpr int kTagClose = 2;
    static constexpr const char* kWordOK = "OK";
    static constexpr const char* kWordClose = "CLOSE";

    // Autoreleased; null (logged) without a layer or layout. A missing field or button is logged and left
    // out.
    static CUIDialogInput* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    bool Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    const char* GetClassName() const { return "CUIDialogInput"; }
    eng::ui::TextField* GetTextField() const { return mField; }

private:
    void CallbackTextField(eng::Ref* sender, eng::ui::TouchEventType type);
    void CallbackReleaseButton(eng::Ref* sender);

    CUIDelegate* mDelegate = nullptr;
    eng::ui::TextField* mField = nullptr;
};
