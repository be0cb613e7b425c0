/*
 * Tracks one touch at a time and turns it into selection and activation of items. touchBegan
 * claims a touch that lands on an item and sets mTracking; moves then select whatever is under the
 * finger, possibly nothing, and the end activates what is still selected. A cancel clears the
 * selection without activating.
 */
#include "engine/scene/Menu.h"

#include "engine/input/Touch.h"
#include "engine/scene/MenuItem.h"

namespace eng {

Menu* Menu::create() {
    return CreateInitialized<Menu>();
}

bool Menu::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kHandlerPriority);
    setTouchEnabled(true);
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const Point local = convertTouchToNodeSpace(touch);
    const std::vector<Node*>& children = getChildren();
    // Children are kept in ascending z-order, so walking them backwards meets the topmost item
    // first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item != nullptr && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local))
            return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (item == mSelected) return;
    if (mSelected != nullptr) mSelected->unselected();
    mSelected = item;
    if (mSelected != nullptr) mSelected->selected();
}

bool Menu::touchBegan(Touch* touch) {
    if (mTracking || !mEnabled || !isVisible()) return false;
    for (const Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    MenuItem* item = itemForTouch(touch);
    if (item == nullptr) return false;
    mTracking = true;
    select(item);
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (mTracking) select(itemForTouch(touch));
}

void Menu::touchEnded(Touch* touch) {
    if (!mTracking) return;
    // Tracking and selection are cleared before the handler runs, so a handler that reaches back
    // into the menu finds it idle.
    mTracking = false;
    MenuItem* item = mSelected;
    select(nullptr);
    // The handler may remove the menu: keep the item alive through the call.
    if (item != nullptr) {
        item->retain();
        item->activate();
        item->release();
    }
}

void Menu::touchCancelled(Touch* touch) {
    mTracking = false;
    select(nullptr);
}

}  // namespace eng
