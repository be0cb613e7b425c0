// The common part of the sale, power-up and evolve panels: the layout and its two buttons, and the row
// of chosen cards (the row panel and its "none chosen" stand-in, the hidden template each entry is
// cloned from, the action button and the count, limit, cost and gold labels). Main thread only.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "engine/base/Selectors.h"
#include "ui/card/CUICharaBase.h"

class CCard;
namespace eng::ui {
class Button;
class Widget;
}  // namespace eng::ui

class CUICharaFoodSelect : public CUICharaBase {
public:
    struct tFoodRow {
        enum nLabel : int { kCount = 0, kLimit, kPay, kGold, kLabelNum };
        static constexpr const char* kLabelNames[kLabelNum] = {"text_select_0", "text_select_1", "text_pay",
                                                               "text_gold"};
        // Finds the row's widgets (withIcon: the template's card holder too), turns its panels off and
        // hides the template.
        void SetUp(eng::ui::Widget* root, const char* layoutFile, const char* logTag, bool withIcon);
        void CardPanelEnabel(bool on);
        void AllPanelEnabel(bool on);
        eng::ui::Widget* mPanel = nullptr;
        eng::ui::Widget* mNoPanel = nullptr;
        eng::ui::Widget* mTemplate = nullptr;
        eng::ui::Widget* mIcon = nullptr;
        eng::ui::Button* mButton = nullptr;
        std::array<eng::ui::Widget*, kLabelNum> mLabels{};
    };

protected:
    // The named child of root, or null with an error naming the layout.
    static eng::ui::Widget* FindIn(eng::ui::Widget* root, const char* name, const char* layoutFile,
                                   const char* logTag);
    static void EnableWidget(eng::ui::Widget* widget, bool on);

    // Builds the layout on the layer and wires the back button and "button_1" to the selector. Null
    // (logged) without a layer or a readable layout.
    eng::ui::Widget* BuildPanel(eng::ui::TouchGroup* layer, CUIDelegate* delegate, const char* layoutFile,
                                int resolutionType, const char* logTag, const char* backName,
                                eng::SEL_CallFuncO onRelease);

    // The row's entries in order, the template left out.
    static std::vector<eng::ui::Widget*> FoodPanels(const tFoodRow& row);
    // A shown, untouchable clone of the template holding the card, added to the row; null without one.
    static eng::ui::Widget* AddFoodPanel(tFoodRow& row, CCard* card, int tag);

    // Entry i's card serial (0-based), or -1.
    int FoodSerialAt(const tFoodRow& row, int i) const;
    eng::ui::Widget* FindFoodPanel(int serial) const;
    // Every entry out of the row and the row re-laid.
    void RemoveFoodPanels(tFoodRow& row);

    // Row entry to its card's serial: serials are never read back from a tag.
    std::map<eng::ui::Widget*, int> mFoodSerials;
};
