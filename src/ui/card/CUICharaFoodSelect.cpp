/*
 * Gives the card panels their shared row of chosen cards. BuildPanel loads the layout and wires
 * its two buttons, and tFoodRow::SetUp then looks up the row's widgets and hides the template.
 * AddFoodPanel clones that template for each card, while FoodPanels reads the row back from the
 * widget tree, so the tree itself is the list of entries. mFoodSerials ties an entry to its card's
 * serial; AddFoodPanel does not fill it, so the caller does that with the panel it gets back.
 */
#include "ui/card/CUICharaFoodSelect.h"

#include "app/CAppUIUtil.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"

// A null root counts as a missing child: it is logged and null comes back, so lookups can be
// chained on a result that was itself not found.
eng::ui::Widget* CUICharaFoodSelect::FindIn(eng::ui::Widget* root, const char* name, const char* layoutFile,
                                            const char* logTag) {
    eng::ui::Widget* widget = root ? root->getChildByName(name) : nullptr;
    if (!widget) eng::LogTagged(eng::LogLevel::Error, logTag, "%s lacks %s", layoutFile, name);
    return widget;
}

void CUICharaFoodSelect::EnableWidget(eng::ui::Widget* widget, bool on) {
    if (widget) widget->setEnabled(on);
}

void CUICharaFoodSelect::tFoodRow::SetUp(eng::ui::Widget* root, const char* layoutFile, const char* logTag,
                                         bool withIcon) {
    mPanel = FindIn(root, "panel_select", layoutFile, logTag);
    mNoPanel = FindIn(root, "panel_noselect", layoutFile, logTag);
    mTemplate = FindIn(root, "panel_item", layoutFile, logTag);
    if (withIcon) mIcon = FindIn(mTemplate, "image_icon", layoutFile, logTag);
    mButton = eng::ui::WidgetAs<eng::ui::Button>(FindIn(root, "button_1", layoutFile, logTag));
    for (int i = 0; i < kLabelNum; ++i) mLabels[i] = FindIn(root, kLabelNames[i], layoutFile, logTag);
    // Only logged, not fatal: FoodPanels leaves the template out by pointer, not by its position
    // in the row.
    if (mPanel && mTemplate &&
        (mPanel->getWidgetChildren().empty() || mPanel->getWidgetChildren()[0] != mTemplate))
        eng::LogTagged(eng::LogLevel::Error, logTag, "panel_item is not the first child of panel_select");
    AllPanelEnabel(false);
    if (mTemplate) {
        mTemplate->setEnabled(false);
        mTemplate->setVisible(false);
    }
}

// The two panels are opposites here: one shows the row, the other stands in for an empty one.
// AllPanelEnabel sets both the same way, which is how the whole row is turned off.
void CUICharaFoodSelect::tFoodRow::CardPanelEnabel(bool on) {
    EnableWidget(mPanel, on);
    EnableWidget(mNoPanel, !on);
}

void CUICharaFoodSelect::tFoodRow::AllPanelEnabel(bool on) {
    EnableWidget(mPanel, on);
    EnableWidget(mNoPanel, on);
}

eng::ui::Widget* CUICharaFoodSelect::BuildPanel(eng::ui::TouchGroup* layer, CUIDelegate* delegate,
                                                const char* layoutFile, int resolutionType,
                                                const char* logTag, const char* backName,
                                                eng::SEL_CallFuncO onRelease) {
    CUICharaBase::Init(layer, delegate);
    eng::ui::Widget* root = BuildOnLayer(layer, layoutFile, resolutionType, logTag);
    if (!root) return nullptr;
    for (const char* name : {backName, "button_1"}) {
        auto* button = eng::ui::WidgetAs<eng::ui::Button>(FindIn(root, name, layoutFile, logTag));
        // A missing button is skipped and the panel is still built; only a missing root makes this
        // return null.
        if (!button) continue;
        button->setTouchEnabled(true);
        button->addReleaseEvent(this, onRelease);
    }
    return root;
}

std::vector<eng::ui::Widget*> CUICharaFoodSelect::FoodPanels(const tFoodRow& row) {
    std::vector<eng::ui::Widget*> panels;
    if (!row.mPanel) return panels;
    for (eng::ui::Widget* child : row.mPanel->getWidgetChildren()) {
        if (child != row.mTemplate) panels.push_back(child);
    }
    return panels;
}

eng::ui::Widget* CUICharaFoodSelect::AddFoodPanel(tFoodRow& row, CCard* card, int tag) {
    if (!row.mPanel || !row.mTemplate) return nullptr;
    eng::ui::Widget* panel = row.mTemplate->clone();
    if (!panel) return nullptr;
    panel->setTag(tag);
    panel->setEnabled(true);
    panel->setVisible(true);
    panel->setTouchEnabled(false);
    // The card becomes a child of the clone's icon, so taking the panel out of the row takes the
    // card with it.
    if (eng::ui::Widget* icon = panel->getChildByName("image_icon")) {
        icon->addChild(card);
        FitCard(card, icon);
        card->setTouchEnables(false, false, false);
    }
    row.mPanel->addChild(panel);
    return panel;
}

int CUICharaFoodSelect::FoodSerialAt(const tFoodRow& row, int i) const {
    const std::vector<eng::ui::Widget*> panels = FoodPanels(row);
    if (i < 0 || i >= static_cast<int>(panels.size())) return kNoSlot;
    // An entry that was never put in the map gives kNoSlot, just as an index out of range does.
    const auto found = mFoodSerials.find(panels[static_cast<size_t>(i)]);
    return found != mFoodSerials.end() ? found->second : kNoSlot;
}

eng::ui::Widget* CUICharaFoodSelect::FindFoodPanel(int serial) const {
    for (const auto& [panel, owned] : mFoodSerials) {
        if (owned == serial) return panel;
    }
    return nullptr;
}

void CUICharaFoodSelect::RemoveFoodPanels(tFoodRow& row) {
    // FoodPanels returns its own vector, so removing children here does not disturb the loop.
    for (eng::ui::Widget* panel : FoodPanels(row)) panel->removeFromParent();
    // The keys are pointers to the panels just removed, so none may stay behind in the map.
    mFoodSerials.clear();
    if (row.mPanel) CAppUIUtil::AjustmentPile(row.mPanel);
}
