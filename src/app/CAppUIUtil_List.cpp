// The list layouts of CAppUIUtil: vertical, grid, horizontal and overlapping rows in scroll views and
// panels, the slider link's two directions, and inserting and removing one item of a stacked list.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/CAppUIUtil.h"
#include "app/CScrollViewItem.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIText.h"

namespace {

constexpr float kHalf = 0.5f;
constexpr float kPercentMax = 100.0f;
constexpr const char* kOrderLabelName = "text_order";

// `value` / `whole`, 0 for an empty whole.
float Ratio(float value, float whole) {
    return whole != 0.0f ? value / whole : 0.0f;
}

}  // namespace

// Places the children downward from the container's top and keeps the scroll position as a
// fraction of the view size. Example: a view 300 high with three children of 200 gets a container
// of 600; the cursor goes 400, 200, 0, and children anchored at 0.5 land at 500, 300 and 100.
void CAppUIUtil::Ajustment(eng::ui::ScrollView* view) {
    if (view == nullptr) return;
    const eng::Size viewSize = view->getSize();
    const eng::Point position = view->getInnerContainerPosition();
    eng::Point percent(Ratio(position.x, viewSize.width), Ratio(position.y, viewSize.height));
    // Back to the view's size first; otherwise a list that became shorter would keep its old
    // height, as the code below only enlarges the container.
    view->setInnerContainerSize(viewSize);
    const std::vector<eng::ui::Widget*> children = view->getWidgetChildren();
    float sum = 0.0f;
    for (const eng::ui::Widget* child : children) sum += child->getSize().height;
    if (sum >= view->getInnerContainerSize().height) {
        view->setInnerContainerSize(eng::Size(view->getInnerContainerSize().width, sum));
    }
    const float innerHeight = view->getInnerContainerSize().height;
    float cursor = innerHeight;
    for (eng::ui::Widget* child : children) {
        const float height = child->getSize().height;
        cursor -= height;
        child->setPositionY(cursor + child->getAnchorPoint().y * height);
    }
    // At the lowest allowed position the container's top meets the view's top. In a view of 300
    // with a container of 600 that is -1, so a stored -1.5 becomes -1 and the position -300.
    const float lowest = Ratio(-(innerHeight - viewSize.height), viewSize.height);
    if (percent.y < lowest) percent.y = lowest;
    view->setInnerContainerPosition(eng::Point(percent.x * viewSize.width, percent.y * viewSize.height));
}

void CAppUIUtil::AjustmentHorizontal(eng::ui::ScrollView* view) {
    if (view == nullptr) return;
    const eng::Size viewSize = view->getSize();
    const eng::Point position = view->getInnerContainerPosition();
    eng::Point percent(Ratio(position.x, viewSize.width), Ratio(position.y, viewSize.height));
    const std::vector<eng::ui::Widget*> children = view->getWidgetChildren();
    float sum = 0.0f;
    for (const eng::ui::Widget* child : children) sum += child->getSize().width;
    // The container is at least as wide as the view. A view of 400 with three children of 200 gets
    // 600, which makes -200 the furthest scroll position.
    view->setInnerContainerSize(eng::Size(std::max(viewSize.width, sum), viewSize.height));
    const float innerWidth = view->getInnerContainerSize().width;
    float cursor = 0.0f;
    for (eng::ui::Widget* child : children) {
        const float width = child->getSize().width;
        const float anchor = child->getAnchorPoint().x;
        const float x = cursor + anchor * width;
        child->setPositionX(x);
        // The cursor moves to the child's right edge, so anchored children do not overlap.
        cursor = x + (1.0f - anchor) * width;
    }
    const float lowest = Ratio(-(innerWidth - viewSize.width), viewSize.width);
    if (percent.x < lowest) percent.x = lowest;
    view->setInnerContainerPosition(eng::Point(percent.x * viewSize.width, percent.y * viewSize.height));
}

// Takes the grid's measures from the first child, whose left edge serves as the margin. That child
// gets the same x back, so repeated calls do not drift sideways. Without children the row count is
// 0.
std::pair<unsigned, unsigned> CAppUIUtil::AjustmentParagraph(eng::ui::ScrollView* view) {
    if (view == nullptr) return {0u, 0u};
    const eng::Size inner = view->getInnerContainerSize();
    const std::vector<eng::ui::Widget*> children = view->getWidgetChildren();
    eng::Size cell;
    float firstX = 0.0f;
    float anchorX = 0.0f;
    float margin = 0.0f;
    if (!children.empty()) {
        const eng::ui::Widget* first = children.front();
        cell = first->getSize();
        firstX = first->getPositionX();
        anchorX = first->getAnchorPoint().x;
        margin = firstX - cell.width * anchorX;
    }
    // A view narrower than one cell (or cells of no width) still gets one column.
    const float pitch = margin + cell.width;
    // Each column takes one margin plus one cell, and one more margin is set aside. Inner width
    // 350, cell width 100 and margin 10 give 340 / 110 = 3.09, so three columns.
    const float fit = pitch > 0.0f ? (inner.width - margin) / pitch : 0.0f;
    const unsigned columns = fit >= 1.0f ? static_cast<unsigned>(fit) : 1u;
    const unsigned count = static_cast<unsigned>(children.size());
    const unsigned rows = count / columns + (count % columns != 0 ? 1u : 0u);
    view->setInnerContainerSize(eng::Size(inner.width, margin + cell.height * static_cast<float>(rows)));
    // Read back after the resize. With margin 10, cell height 80 and 3 rows a container of 250
    // puts the rows at y 170, 90 and 10.
    const float topY = view->getInnerContainerSize().height - cell.height;
    unsigned column = 0;
    unsigned row = 0;
    for (eng::ui::Widget* child : children) {
        // The column step equals margin plus cell width whatever the first child's anchor: x 60,
        // anchor 0.5 and width 100 give 110, which puts column 1 at x 170.
        child->setPosition(
            eng::Point(margin + (firstX + cell.width * (1.0f - anchorX)) * static_cast<float>(column) +
                           cell.width * anchorX,
                       topY - cell.height * static_cast<float>(row)));
        if (++column >= columns) {
            column = 0;
            ++row;
        }
    }
    return {rows, columns};
}

// Child 0 supplies the item size and left margin, so n children mean n - 1 items with n - 2 steps
// between them.
void CAppUIUtil::AjustmentPile(eng::ui::Widget* widget) {
    if (widget == nullptr) return;
    const std::vector<eng::ui::Widget*> children = widget->getWidgetChildren();
    if (children.empty()) return;
    const float width = widget->getContentSize().width;
    eng::ui::Widget* model = children.front();
    model->setVisible(false);
    const eng::Size modelSize = model->getContentSize();
    const float modelAnchor = model->getAnchorPoint().x;
    const float left = model->getPositionX() - modelSize.width * modelAnchor;
    const float available = width - left;
    const size_t n = children.size();
    float shortening = 0.0f;
    // Two or fewer children have no step between items to shorten.
    if (n > 2) {
        const float steps = static_cast<float>(n - 2);
        const float needed = steps * left + static_cast<float>(n - 1) * modelSize.width + left;
        // Spreads the missing width over the steps. Width 500, margin 10 and 6 items of 100 need
        // 660 but have 490, so each step shrinks by 170 / 5 = 34, from 110 to 76, and the last
        // item ends at 490.
        if (available < needed) shortening = (needed - available) / steps;
    }
    const float pitch = model->getPositionX() + modelSize.width * (1.0f - modelAnchor);
    for (size_t i = 1; i < n; ++i) {
        eng::ui::Widget* child = children[i];
        const float step = static_cast<float>(i - 1);
        child->setPositionX(step * pitch + child->getContentSize().width * child->getAnchorPoint().x + left -
                            step * shortening);
        auto* order = eng::ui::WidgetAs<eng::ui::LabelBMFont>(child->getChildByName(kOrderLabelName));
        if (order != nullptr) {
            char text[16];
            std::snprintf(text, sizeof(text), "%d", static_cast<int>(i));
            order->setText(text);
        }
    }
}

void CAppUIUtil::AjustmentSliderToScrollView(eng::ui::Slider* slider, eng::ui::ScrollView* view) {
    if (slider == nullptr || view == nullptr) return;
    const eng::Size viewSize = view->getSize();
    const eng::Size inner = view->getInnerContainerSize();
    const eng::Point position = view->getInnerContainerPosition();
    float percent = 0.0f;
    // A list that fits its view has nothing to scroll: the slider shows the list's start.
    if (view->getDirection() == eng::ui::ScrollDirection::Horizontal) {
        const float range = viewSize.width - inner.width;
        percent = kPercentMax - (range != 0.0f ? position.x / range : 0.0f) * kPercentMax;
    } else {
        const float range = viewSize.height - inner.height;
        // A vertical list is at its top when y equals the range. View 300 and container 900 give
        // range -600: y -600 yields 0 and y 0 yields 100.
        percent = kPercentMax - (range != 0.0f ? position.y / range : 1.0f) * kPercentMax;
    }
    // Scrolling past an end gives values outside the slider's range, such as 105, hence the clamp;
    // the cast then drops the fraction.
    slider->setPercent(static_cast<int>(std::clamp(percent, 0.0f, kPercentMax)));
}

void CAppUIUtil::AjustmentScrollViewToSlider(eng::ui::ScrollView* view, eng::ui::Slider* slider) {
    if (view == nullptr || slider == nullptr) return;
    const float percent = static_cast<float>(slider->getPercent());
    if (view->getDirection() == eng::ui::ScrollDirection::Horizontal) {
        view->jumpToPercentHorizontal(percent);
    } else {
        view->jumpToPercentVertical(percent);
    }
}

void CAppUIUtil::AddScrollViewItemByName(CScrollViewItem& item, const char* name) {
    item.AddItemByName(name);
}

void CAppUIUtil::AddScrollViewItemByTag(CScrollViewItem& item, int tag) {
    item.AddItemByTag(tag);
}

// Raises the children below the removed one, then shrinks the container and shifts all children to
// match. Edges are taken as y plus or minus half the height, so the children must be anchored at
// their vertical centre.
void CAppUIUtil::DelScrollViewItem(eng::ui::ScrollView* view, unsigned index) {
    if (view == nullptr) return;
    const std::vector<eng::ui::Widget*> children = view->getWidgetChildren();
    if (index >= children.size()) {
        eng::LogError("CAppUIUtil: no list item %u to remove", index);
        return;
    }
    eng::ui::Widget* target = children[index];
    const float targetY = target->getPositionY();
    const float targetHeight = target->getSize().height;
    const float screenHeight = eng::Director::instance().getVisibleSize().height;
    const eng::ui::Widget* above = nullptr;
    // The neighbour above is found by position, not by child order. With none closer than one
    // screen height, the container's top is used instead.
    float nearest = screenHeight;
    for (const eng::ui::Widget* child : children) {
        const float difference = child->getPositionY() - targetY;
        if (child != target && difference > 0.0f && difference < nearest) {
            nearest = difference;
            above = child;
        }
    }
    const float top = above != nullptr ? above->getPositionY() - above->getSize().height * kHalf
                                       : view->getInnerContainerSize().height;
    // Covers the target's height plus any gap above it. With centres at 500, 300 and 100 and
    // heights of 200, removing the middle one gives 400 - 400 + 200 = 200.
    const float move = top - (targetY + targetHeight * kHalf) + targetHeight;
    view->removeChild(target);
    for (eng::ui::Widget* child : view->getWidgetChildren()) {
        if (child->getPositionY() < targetY) child->setPositionY(child->getPositionY() + move);
    }
    const eng::Size inner = view->getInnerContainerSize();
    view->setInnerContainerSize(eng::Size(inner.width, inner.height - move));
    // Positions count from the container's bottom, so after the height shrinks every child must
    // come down by the same amount: centres 500 and 300 become 300 and 100 in a container of 400.
    for (eng::ui::Widget* child : view->getWidgetChildren())
        child->setPositionY(child->getPositionY() - move);
}
