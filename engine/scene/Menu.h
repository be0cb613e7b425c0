// A menu: a full-window layer of menu items that takes one touch at a time, selects the item under a
// press, follows the finger from item to item, and activates the selected item when the touch ends on
// it. Touch is on from creation, at kHandlerPriority.
#pragma once

#include "engine/scene/Layer.h"

namespace eng {

class MenuItem;

class Menu : public Layer {
public:
    // Ahead of ordinary layers, as menus usually sit on top of what they control.
    static constexpr int kHandlerPriority = -128;

    static Menu* create();
    bool init() override;

    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

private:
    // The visible, enabled item under the touch, topmost first.
    MenuItem* itemForTouch(const Touch* touch) const;
    void select(MenuItem* item);

    MenuItem* mSelected = nullptr;
    bool mTracking = false;
    bool mEnabled = true;
};

}  // namespace eng
