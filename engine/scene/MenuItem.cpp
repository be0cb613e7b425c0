/*
 * Builds items, forwards an activation to the stored target and selector, and works out the
 * rectangle that Menu tests touches against.
 */
#include "engine/scene/MenuItem.h"

#include "engine/render/LabelTTF.h"

namespace eng {

MenuItem* MenuItem::create(Ref* target, SEL_CallFuncO selector) {
    return MakeInitialized<MenuItem>([&](MenuItem* item) { return item->initWithTarget(target, selector); });
}

bool MenuItem::initWithTarget(Ref* target, SEL_CallFuncO selector) {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    mTarget = target;
    mSelector = selector;
    return true;
}

void MenuItem::activate() {
    if (mEnabled && mTarget != nullptr && mSelector != nullptr) (mTarget->*mSelector)(this);
}

// Uses position, anchor and content size only; scale and rotation do not count. At (100, 50) with
// size 80 by 20 and anchor (0.5, 0.5), the origin is (60, 40).
Rect MenuItem::rect() const {
    const Size& size = getContentSize();
    const Point& anchor = getAnchorPoint();
    return Rect(getPositionX() - size.width * anchor.x, getPositionY() - size.height * anchor.y, size.width,
                size.height);
}

MenuItemLabel* MenuItemLabel::create(LabelTTF* label, Ref* target, SEL_CallFuncO selector) {
    return MakeInitialized<MenuItemLabel>(
        [&](MenuItemLabel* item) { return item->initWithLabel(label, target, selector); });
}

bool MenuItemLabel::initWithLabel(LabelTTF* label, Ref* target, SEL_CallFuncO selector) {
    if (label == nullptr || !initWithTarget(target, selector)) return false;
    mLabel = label;
    // A zero anchor at the origin puts the label's lower-left corner on the item's own.
    label->setAnchorPoint(Point(0.0f, 0.0f));
    label->setPosition(Point(0.0f, 0.0f));
    addChild(label);
    setContentSize(label->getContentSize());
    return true;
}

}  // namespace eng
