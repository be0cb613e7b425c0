// Menu items: a node that calls its target's handler when activated (a tap released on it inside a
// menu), and the label item that shows a text as its look and takes the label's size.
#pragma once

#include <string>

#include "engine/base/Selectors.h"
#include "engine/scene/Node.h"

namespace eng {

class LabelTTF;

class MenuItem : public Node {
public:
    // `target` (may be null) is not retained: it must outlive the item, as menus' owners do.
    static MenuItem* create(Ref* target, SEL_CallFuncO selector);
    bool initWithTarget(Ref* target, SEL_CallFuncO selector);

    // Calls the handler with the item as sender, when enabled.
    virtual void activate();
    virtual void selected() { mSelected = true; }
    virtual void unselected() { mSelected = false; }
    bool isSelected() const { return mSelected; }
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    // The item's rectangle in its parent's space.
    Rect rect() const;

private:
    Ref* mTarget = nullptr;
    SEL_CallFuncO mSelector = nullptr;
    bool mEnabled = true;
    bool mSelected = false;
};

class MenuItemLabel : public MenuItem {
public:
    // The label becomes the item's child and gives it its size.
    static MenuItemLabel* create(LabelTTF* label, Ref* target, SEL_CallFuncO selector);
    bool initWithLabel(LabelTTF* label, Ref* target, SEL_CallFuncO selector);
    LabelTTF* getLabel() const { return mLabel; }

private:
    LabelTTF* mLabel = nullptr;
};

}  // namespace eng
