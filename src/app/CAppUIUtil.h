// Setters through which screens set up the widgets of their loaded layout trees: texts and numbers, the
// level text, switching widgets on and off, pictures from files or atlases, tap handlers, a small colour
// palette, bright and dark buttons with their captions, and touch switching over whole trees. Lookups in
// a GUI layer search the layer's trees; lookups under a widget search its descendants. A null widget,
// layer, name or text does nothing and gives false (or null). Main thread only.
#pragma once

#include <utility>

#include "engine/base/Color.h"
#include "engine/base/Selectors.h"

namespace eng::ui {
class Button;
class ImageView;
class ScrollView;
class Slider;
class TouchGroup;
class Widget;
}  // namespace eng::ui

class CScrollViewItem;

class CAppUIUtil {
public:
    // The palette; 8 and 9 are the caption colours of bright and dark buttons.
    enum nColorType : int {
        kColorRed = 0,
        kColorGreen,
        kColorBlue,
        kColorBlack,
        kColorWhite,
        kColorGray,
        kColorYellow,
        kColorGold,
        kColorButtonBright,
        kColorButtonDark,
        kColorCount
    };

    CAppUIUtil() = delete;

    // The palette colour; black for a value outside it.
    static eng::Color3B GetColor(nColorType type);

    // The title of a button, or the text of a bitmap-font or plain label; false for other kinds.
    static bool SetText(eng::ui::Widget* widget, const char* text);
    static bool SetText(eng::ui::TouchGroup* layer, const char* name, const char* text);
    // The text followed by the number ("%s%d"; the unsigned form is formatted as signed too).
    static bool SetText(eng::ui::Widget* widget, const char* text, int n);
    static bool SetText(eng::ui::Widget* widget, const char* text, unsigned n);
    static bool SetText(eng::ui::TouchGroup* layer, const char* name, const char* text, unsigned n);
    // "Lv." (or nothing without the prefix) followed by the level while level < max; else `text` itself.
    static bool SetLevelText(eng::ui::Widget* widget, const char* text, unsigned level, unsigned max,
                             bool prefix);

    // Switches the named widget on or off through its enabled state (not its visibility).
    static void SetVisible(eng::ui::TouchGroup* layer, const char* name, bool on);

    static void SetTextureWithFile(eng::ui::ImageView* image, const char* file);
    // Adds the atlas's frames to the frame cache first when `plist` is given.
    static void SetTextureWithPList(eng::ui::ImageView* image, const char* frame, const char* plist);
    // Normal, pressed and disabled pictures all become the one picture.
    static void SetTextureWithFile(eng::ui::Button* button, const char* file);
    static void SetTextureWithPList(eng::ui::Button* button, const char* frame, const char* plist);

    // Finds each named button, stores it at the same index (null, logged, when missing), turns its touch
    // on and makes target/handler its tap handler.
    static void SetButtonsInitialize(eng::ui::Button** buttons, const char** names, int n,
                                     eng::ui::Widget* parent, eng::Ref* target, eng::SEL_CallFuncO handler);
    static void SetButtonsInitialize(eng::ui::Button** buttons, const char** names, int n,
                                     eng::ui::TouchGroup* parent, eng::Ref* target,
                                     eng::SEL_CallFuncO handler);
    static void SetWidgetColor(eng::ui::Widget* widget, nColorType type);
    // Bright or dark look; bitmap-font labels directly under the button take colour 8 or 9.
    static void SetButtonBright(eng::ui::Button* button, bool bright);

    // Depth-first, children before their parent: the touch of every button visible at that moment.
    static void TouchEnableAllChildren(eng::ui::Widget* widget, bool on);
    // The widget itself, then every widget of its tree (parents first), whatever kind or visibility.
    static void TouchEnableAllChildren2(eng::ui::Widget* widget, bool on);
    // The same without the top widget.
    static void TouchEnableDescendants(eng::ui::Widget* widget, bool on);
    // TouchEnableAllChildren2 on every child of the layer's root widget, then the layer's own touch.
    static void TouchEnableAllChildren(eng::ui::TouchGroup& layer, bool on);

    // Makes `handler` the tap handler of the named widget with the widget itself as the target. False
    // for kinds that take no tap (text fields, plain widgets) or a missing name.
    static bool SetReleaseDelegate(eng::ui::TouchGroup* layer, const char* name, eng::SEL_CallFuncO handler);
    static bool SetReleaseDelegate(eng::ui::Widget* widget, eng::SEL_CallFuncO handler);

    // List layouts over the widget children of a scroll view's inner container (CAppUIUtil_List.cpp).
    // Stacks the children from the top; keeps the scroll position unless it points past the new end.
    static void Ajustment(eng::ui::ScrollView* view);
    // Grid in the first child's cell size and margin, at least one column; returns (rows, columns).
    static std::pair<unsigned, unsigned> AjustmentParagraph(eng::ui::ScrollView* view);
    // Row from the left, the horizontal counterpart of Ajustment.
    static void AjustmentHorizontal(eng::ui::ScrollView* view);
    // Row of the widget's children after the hidden template child 0, overlapping evenly when they do
    // not fit; numbers each item's "text_order" label.
    static void AjustmentPile(eng::ui::Widget* widget);
    // Slider percent from the scroll position, and the scroll position from the slider; null does
    // nothing.
    static void AjustmentSliderToScrollView(eng::ui::Slider* slider, eng::ui::ScrollView* view);
    static void AjustmentScrollViewToSlider(eng::ui::ScrollView* view, eng::ui::Slider* slider);
    static void AddScrollViewItemByName(CScrollViewItem& item, const char* name);
    static void AddScrollViewItemByTag(CScrollViewItem& item, int tag);
    // Removes child `index` of a stacked list and closes the gap.
    static void DelScrollViewItem(eng::ui::ScrollView* view, unsigned index);
};
