// Inserts one item into a scroll view's already stacked vertical list, below a child found by name or
// tag: the children below move down, the list grows and keeps its top. The new item is held until the
// inserter goes. Main thread only.
#pragma once

#include <string>

namespace eng::ui {
class ScrollView;
class Widget;
}  // namespace eng::ui

class CScrollViewItem {
public:
    CScrollViewItem(eng::ui::ScrollView* view, eng::ui::Widget* item);
    virtual ~CScrollViewItem();
    CScrollViewItem(const CScrollViewItem&) = delete;
    CScrollViewItem& operator=(const CScrollViewItem&) = delete;

    // Inserts below the first child with that name (tag); nothing (logged) when none has it.
    void AddItemByName(const char* name);
    void AddItemByTag(int tag);
    // Inserts below `found` with the gap measured by the lookup.
    virtual void AddItem(eng::ui::Widget& found);

protected:
    void AddBelow(eng::ui::Widget* found, size_t index);

    eng::ui::ScrollView* mView = nullptr;
    eng::ui::Widget* mItem = nullptr;
    // Gap above the found child, and the first child index that may move.
    int mGap = 0;
    size_t mStart = 0;
};
