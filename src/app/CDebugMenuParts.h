// Builders of the debug menus' pieces: the white scroll view each button menu lives in, and its buttons
// stacked in rows from the top, the container growing once they no longer fit. Developer tools only.
#pragma once

#include "engine/base/Selectors.h"

namespace eng {
class Ref;
namespace ui {
class ScrollView;
}
}  // namespace eng

class CDebugMenuParts {
public:
    CDebugMenuParts() = delete;

    static constexpr const char* kButtonPicture = "debug/debugmenu/button.png";
    // A button is 100 x 60 at scale 2: one row of the menu is 120 points high.
    static constexpr float kButtonWidth = 100.0f;
    static constexpr float kButtonHeight = 60.0f;
    static constexpr float kButtonScale = 2.0f;
    static constexpr float kRowHeight = kButtonHeight * kButtonScale;
    static constexpr float kViewWidth = 300.0f;
    static constexpr float kViewHeight = 500.0f;
    static constexpr float kViewX = 50.0f;
    static constexpr float kViewY = 500.0f;
    static constexpr unsigned char kViewOpacity = 100;

    // Hidden, touch off, no bounce, anchored at its top left; autoreleased.
    static eng::ui::ScrollView* CreateScrollView();
    // Appends a button named and titled `text` whose release calls target's handler.
    static void addButtonToScrollView(eng::ui::ScrollView* view, const char* text, eng::Ref* target,
                                      eng::SEL_CallFuncO handler);
};
