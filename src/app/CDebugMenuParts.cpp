/*
 * Builds a fixed-size scroll view and appends buttons to it in rows counted from the top. The
 * number of widgets already in the view serves as the next row index, so nothing else may be added
 * to it as a widget child. Positions are measured from the container's bottom, which is why
 * growing the container means placing the old rows again.
 */
#include "app/CDebugMenuParts.h"

#include <vector>

#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"

namespace {

constexpr float kHalf = 0.5f;

// Row `row` (0 first), centred half a row below the container's top.
eng::Point RowPosition(float containerWidth, float containerHeight, size_t row) {
    return eng::Point(containerWidth * kHalf,
                      containerHeight - CDebugMenuParts::kRowHeight * (kHalf + static_cast<float>(row)));
}

}  // namespace

eng::ui::ScrollView* CDebugMenuParts::CreateScrollView() {
    eng::ui::ScrollView* view = eng::ui::ScrollView::create();
    // With the top left corner as anchor, position (50, 500) and size 300 x 500 make the view span
    // x 50 to 350 and y 0 to 500.
    view->setAnchorPoint(eng::Point(0.0f, 1.0f));
    view->setTouchEnabled(false);
    view->setVisible(false);
    view->setBounceEnabled(false);
    view->setSize(eng::Size(kViewWidth, kViewHeight));
    view->setInnerContainerSize(eng::Size(kViewWidth, kViewHeight));
    view->setPosition(eng::Point(kViewX, kViewY));
    view->setBackGroundColorType(eng::ui::BackgroundColorType::Solid);
    view->setBackGroundColor(eng::Color3B(255, 255, 255));
    view->setBackGroundColorOpacity(kViewOpacity);
    return view;
}

void CDebugMenuParts::addButtonToScrollView(eng::ui::ScrollView* view, const char* text, eng::Ref* target,
                                            eng::SEL_CallFuncO handler) {
    if (view == nullptr) return;
    const std::string title = text != nullptr ? text : "";
    eng::ui::Button* button = eng::ui::Button::create();
    button->loadTextures(kButtonPicture, kButtonPicture, "");
    button->ignoreContentAdaptWithSize(false);
    button->setSize(eng::Size(kButtonWidth, kButtonHeight));
    button->setName(title);
    button->setTitleText(title);
    button->setScale(kButtonScale);
    button->setTouchEnabled(true);
    button->setVisible(true);
    button->addReleaseEvent(target, handler);

    const std::vector<eng::ui::Widget*> buttons = view->getWidgetChildren();
    const size_t n = buttons.size();
    eng::Size container = view->getInnerContainerSize();
    // Compares the new row's centre depth with the container height. With n = 3 it is 60 + 360 =
    // 420, which fits in 500. With n = 4 it is 540, so the height becomes 600, row 0 moves from y
    // 440 to 540 and the new row lands at 60.
    if (kRowHeight * kHalf + kRowHeight * static_cast<float>(n) > container.height) {
        container.height = static_cast<float>(n + 1) * kRowHeight;
        view->setInnerContainerSize(container);
        for (size_t row = 0; row < n; ++row)
            buttons[row]->setPosition(RowPosition(container.width, container.height, row));
    }
    button->setPosition(RowPosition(container.width, container.height, n));
    view->addChild(button);
}
