/*
 * Opens room in a vertical list whose y grows upwards and puts one new item into it. The lookup by
 * name or tag finds the child to insert below, AddBelow measures the spacing there, and AddItem
 * moves the children and enlarges the container. AddItem reads mGap and mStart, so the lookup has
 * to come first.
 */
#include "app/CScrollViewItem.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/ui/UIScrollView.h"

namespace {
constexpr float kHalf = 0.5f;
}

CScrollViewItem::CScrollViewItem(eng::ui::ScrollView* view, eng::ui::Widget* item)
    : mView(view), mItem(item) {
    if (mView != nullptr) mView->retain();
    if (mItem != nullptr) mItem->retain();
}

CScrollViewItem::~CScrollViewItem() {
    if (mItem != nullptr) mItem->release();
    if (mView != nullptr) mView->release();
}

void CScrollViewItem::AddItemByName(const char* name) {
    if (mView == nullptr || name == nullptr) return;
    const std::vector<eng::ui::Widget*> children = mView->getWidgetChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->getName() == name) {
            AddBelow(children[i], i);
            return;
        }
    }
    eng::LogError("CScrollViewItem: no child named \"%s\"; nothing inserted", name);
}

void CScrollViewItem::AddItemByTag(int tag) {
    if (mView == nullptr) return;
    const std::vector<eng::ui::Widget*> children = mView->getWidgetChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->getTag() == tag) {
            AddBelow(children[i], i);
            return;
        }
    }
    eng::LogError("CScrollViewItem: no child tagged %d; nothing inserted", tag);
}

void CScrollViewItem::AddBelow(eng::ui::Widget* found, size_t index) {
    const std::vector<eng::ui::Widget*> children = mView->getWidgetChildren();
    float above = mView->getInnerContainerSize().height;
    if (index > 0) {
        const eng::ui::Widget* previous = children[index - 1];
        above = previous->getPositionY() - previous->getSize().height * kHalf;
    }
    // Positions are taken as widget centres, hence the half heights. With an inner height of 300
    // and a first child at y 250, 80 high, its top edge is 290 and the gap is 10.
    mGap = static_cast<int>(above - (found->getPositionY() + found->getSize().height * kHalf));
    mStart = index + 1;
    AddItem(*found);
}

void CScrollViewItem::AddItem(eng::ui::Widget& found) {
    if (mView == nullptr || mItem == nullptr) return;
    if (mItem->getParent() != nullptr) {
        eng::LogError("CScrollViewItem: the new item is already in a tree");
        return;
    }
    const float shift = static_cast<float>(mGap) + mItem->getSize().height;
    const std::vector<eng::ui::Widget*> children = mView->getWidgetChildren();
    for (size_t i = mStart; i < children.size(); ++i) {
        // Only children lower than the found one move; one at the same height, as in a shared row,
        // stays.
        if (children[i]->getPositionY() < found.getPositionY()) {
            children[i]->setPositionY(children[i]->getPositionY() - shift);
        }
    }
    mItem->setPosition(eng::Point(found.getPositionX(), found.getPositionY() - shift));
    mView->addChild(mItem);
    const eng::Size inner = mView->getInnerContainerSize();
    mView->setInnerContainerSize(eng::Size(inner.width, inner.height + shift));
    // The list is read again so that the new item rises too. In the example above, an item 80 high
    // gives a shift of 90: the container grows to 390 and the found child goes to 340, still 50
    // below the top.
    for (eng::ui::Widget* child : mView->getWidgetChildren())
        child->setPositionY(child->getPositionY() + shift);
}
