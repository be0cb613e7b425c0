// The set-up the small common panels share around their own layout dialog: making it at the normal
// z order without the emerge animation, binding its named buttons and destroying it. Main thread only.
#pragma once

#include "engine/base/Selectors.h"

class CAppModalUI2;
namespace eng::ui {
class Widget;
}

class CUICommonDialog {
public:
    CUICommonDialog() = delete;

    // The dialog of the layout type, not yet shown; null (logged under the owner's name) when it cannot
    // be made.
    static CAppModalUI2* Create(int type, const char* owner);
    // Looks up each named widget into widgets[i] and binds its release to the handler; a missing one is
    // logged and left null.
    static void BindRelease(CAppModalUI2* dialog, const char* const* names, int n, eng::ui::Widget** widgets,
                            eng::Ref* target, eng::SEL_CallFuncO handler, const char* owner);
    // Destroys the dialog and clears the pointer; nothing when it is null.
    static void Destroy(CAppModalUI2*& dialog);
};
