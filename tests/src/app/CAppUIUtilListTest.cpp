// List layouts in scroll views: stacked, grid, row and overlapping pile; the slider link; inserting and
// removing one item of a stacked list.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/CAppScrollViewSlider.h"
#include "app/CAppUIUtil.h"
#include "app/CScrollViewItem.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIText.h"
#include "support/SceneTestFixture.h"
#include "support/TestSupport.h"

namespace {

using eng::ui::ScrollView;
using eng::ui::Widget;

// Builds lists from plain panels of known size, so expected positions can be worked out by hand.
// The y axis points up: the first item of a vertical list has the largest y.
class ListLayoutTest : public engine_testing::SceneTest {
protected:
    static ScrollView* View(float width, float height) {
        ScrollView* view = ScrollView::create();
        view->setSize(eng::Size(width, height));
        return view;
    }
    // With a null view the item is returned without a parent, for callers that attach it elsewhere
    // or hand it to CScrollViewItem.
    static Widget* Item(ScrollView* view, const eng::Size& size, const eng::Point& anchor,
                        const char* name = "") {
        eng::ui::Panel* item = eng::ui::Panel::create();
        item->setSize(size);
        item->setAnchorPoint(anchor);
        item->setName(name);
        if (view != nullptr) view->addChild(item);
        return item;
    }
    // Values come in child order, not from top to bottom; the two differ once an item has been
    // inserted.
    static std::vector<float> Ys(ScrollView* view) {
        std::vector<float> ys;
        for (Widget* child : view->getWidgetChildren()) ys.push_back(child->getPositionY());
        return ys;
    }
};

const eng::Point kCentre(0.5f, 0.5f);
const eng::Point kBottomLeft(0.0f, 0.0f);

TEST_F(ListLayoutTest, VerticalListStacksFromTheTopAndPullsBackAPositionPastTheEnd) {
    ScrollView* view = View(100, 100);
    for (int i = 0; i < 3; ++i) Item(view, eng::Size(100, 20), kCentre);
    // Not a widget: skipped.
    view->getInnerContainer()->addChild(eng::Node::create());
    // The items need 3 * 20 = 60 points, less than the view, so the inner height stays 100.
    // Stacking starts at that top edge, and a centred item sits half its height lower: 100 - 10 =
    // 90, then 70 and 50.
    CAppUIUtil::Ajustment(view);
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, 100.0f);
    EXPECT_EQ(Ys(view), (std::vector<float>{90, 70, 50}));

    for (int i = 0; i < 3; ++i) Item(view, eng::Size(100, 30), kBottomLeft);
    // Now 60 + 90 = 150 points are needed. The centred items end at 90; the new ones are anchored
    // at the bottom left, so their y is their lower edge: 90 - 30 = 60, then 30 and 0.
    CAppUIUtil::Ajustment(view);
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, 150.0f);
    EXPECT_EQ(Ys(view), (std::vector<float>{140, 120, 100, 60, 30, 0}));

    view->setInnerContainerPosition(eng::Point(0, -50));  // the top of the list
    // Removing a 30 point item leaves 120, so the inner container may only lie between 100 - 120 =
    // -20 and 0. The old -50 is past that and is pulled back to -20.
    view->removeChild(view->getWidgetChildren().back());
    CAppUIUtil::Ajustment(view);
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, 120.0f);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -20.0f);
    // Inside the permitted range the scroll position has to survive a new layout, or the list
    // would jump whenever it is laid out again.
    view->setInnerContainerPosition(eng::Point(0, -10));
    CAppUIUtil::Ajustment(view);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -10.0f);
    CAppUIUtil::Ajustment(nullptr);
}

TEST_F(ListLayoutTest, HorizontalRowPlacesChildrenEdgeToEdge) {
    ScrollView* view = View(100, 50);
    view->setDirection(eng::ui::ScrollDirection::Horizontal);
    for (float width : {10.0f, 20.0f, 30.0f}) Item(view, eng::Size(width, 10), kCentre);
    // Each centre is the sum of the widths before it plus half its own: 5, 10 + 10 = 20, 30 + 15 =
    // 45. The total of 60 fits, so the inner width remains that of the view.
    CAppUIUtil::AjustmentHorizontal(view);
    std::vector<float> xs;
    for (Widget* child : view->getWidgetChildren()) xs.push_back(child->getPositionX());
    EXPECT_EQ(xs, (std::vector<float>{5, 20, 45}));
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().width, 100.0f);

    // The row grows to 60 + 90 = 150, which allows x from 100 - 150 = -50 to 0, so -500 is brought
    // back to -50.
    Item(view, eng::Size(90, 10), kCentre);
    view->setInnerContainerPosition(eng::Point(-500, 0));
    CAppUIUtil::AjustmentHorizontal(view);
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().width, 150.0f);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -50.0f);
}

// The result is a pair of rows and columns. A width of 110 holds three columns of 35, so 7 items
// take 3 rows and 6 take 2; an empty grid reports no rows but still one column.
TEST_F(ListLayoutTest, GridRowsColumnsAndPlaces) {
    struct Case {
        float viewWidth;
        int items;
        std::pair<unsigned, unsigned> result;
    };
    // Cells of 30 x 20 with a margin of 5: a column needs 35 points.
    const Case cases[] = {
        {110, 7, {3, 3}},
        {110, 6, {2, 3}},
        {110, 0, {0, 1}},
        {20, 3, {3, 1}},  // narrower than one cell: still one column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewWidth);
        SCOPED_TRACE(c.items);
        ScrollView* view = View(c.viewWidth, 10);
        for (int i = 0; i < c.items; ++i) Item(view, eng::Size(30, 20), kBottomLeft)->setPositionX(5);
        EXPECT_EQ(CAppUIUtil::AjustmentParagraph(view), c.result);
        const float rows = static_cast<float>(c.result.first);
        // Rows follow each other without a gap and the margin is added once, so three rows give 5
        // + 60 = 65. The view's own height of 10 is the minimum, which decides the empty case.
        EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, std::max(10.0f, 5 + 20 * rows));
    }
    // With an inner height of 65 the top row lies at 65 - 20 = 45 and the next ones at 25 and 5.
    // Columns start at 5, 40 and 75, and the fourth item wraps to the second row.
    ScrollView* view = View(110, 10);
    for (int i = 0; i < 7; ++i) Item(view, eng::Size(30, 20), kBottomLeft)->setPositionX(5);
    CAppUIUtil::AjustmentParagraph(view);
    std::vector<Widget*> children = view->getWidgetChildren();
    EXPECT_EQ(children[1]->getPosition(), eng::Point(40, 45));
    EXPECT_EQ(children[2]->getPosition(), eng::Point(75, 45));
    EXPECT_EQ(children[3]->getPosition(), eng::Point(5, 25));
    EXPECT_EQ(children[6]->getPosition(), eng::Point(5, 5));
    EXPECT_EQ(CAppUIUtil::AjustmentParagraph(nullptr), (std::pair<unsigned, unsigned>(0, 0)));
}

// At full pitch five items would put the last at 10 + 4 * 50 = 210. It has to start at 200 - 10 -
// 40 = 150 instead, so the four steps shrink to 140 / 4 = 35. For two items 300 wide the last
// start is -110, which makes the single step negative.
TEST_F(ListLayoutTest, PileKeepsMarginGapsWhileItFitsAndOverlapsEvenlyOtherwise) {
    struct Case {
        int items;  // besides the template
        float itemWidth;
        std::vector<float> xs;
    };
    // Width 200, template at x 10: margin 10; 40 wide: pitch 50.
    const Case cases[] = {
        {1, 40, {10}},
        {3, 40, {10, 60, 110}},
        {5, 40, {10, 45, 80, 115, 150}},  // the last one ends at 190, one margin from the edge
        {1, 300, {10}},                   // wider than the pile: no step to shorten, it stays at the margin
        {2, 300, {10, -110}},             // one step, shortened so the last still ends at 190
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " of " << c.itemWidth);
        eng::ui::Panel* pile = eng::ui::Panel::create();
        pile->setSize(eng::Size(200, 50));
        // The template has to be the first child: it supplies the margin and is hidden by the
        // layout, while the items after it are placed.
        Widget* model = Item(nullptr, eng::Size(c.itemWidth, 40), kBottomLeft);
        model->setPositionX(10);
        pile->addChild(model);
        for (int i = 0; i < c.items; ++i) {
            Widget* item = Item(nullptr, eng::Size(c.itemWidth, 40), kBottomLeft);
            // The label sits one level below the item, so the numbering has to find it by name
            // through a holder instead of among the direct children.
            Widget* holder = Item(nullptr, eng::Size(1, 1), kBottomLeft);
            eng::ui::LabelBMFont* order = eng::ui::LabelBMFont::create();
            order->setName("text_order");
            holder->addChild(order);
            item->addChild(holder);
            pile->addChild(item);
        }
        CAppUIUtil::AjustmentPile(pile);
        EXPECT_FALSE(model->isVisible());
        std::vector<Widget*> children = pile->getWidgetChildren();
        // Index 0 is the template. Items therefore start at 1, which is also the number shown on
        // the first one, and their expected x is at i - 1.
        for (size_t i = 1; i < children.size(); ++i) {
            EXPECT_FLOAT_EQ(children[i]->getPositionX(), c.xs[i - 1]) << i;
            auto* order = static_cast<eng::ui::LabelBMFont*>(children[i]->getChildByName("text_order"));
            EXPECT_EQ(order->getStringValue(), std::to_string(i));
        }
    }
    CAppUIUtil::AjustmentPile(nullptr);
    CAppUIUtil::AjustmentPile(eng::ui::Panel::create());
}

TEST_F(ListLayoutTest, SliderFollowsTheScrollPositionBothWays) {
    eng::ui::Slider* slider = eng::ui::Slider::create();
    ScrollView* view = View(100, 100);
    // An inner height of 300 in a view of 100 scrolls from -200, the top, to 0, the bottom. The
    // percentage is the distance from the top: -150 is 50 of 200 points, hence 25.
    view->setInnerContainerSize(eng::Size(100, 300));
    struct Case {
        float y;
        int percent;
    };
    for (const Case& c : {Case{-200, 0}, Case{-100, 50}, Case{0, 100}, Case{-150, 25}}) {
        view->setInnerContainerPosition(eng::Point(0, c.y));
        CAppUIUtil::AjustmentSliderToScrollView(slider, view);
        EXPECT_EQ(slider->getPercent(), c.percent) << c.y;
    }
    slider->setPercent(50);
    // The reverse direction: half of the 200 points below the top at -200 gives -100.
    CAppUIUtil::AjustmentScrollViewToSlider(view, slider);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -100.0f);

    ScrollView* row = View(100, 100);
    row->setDirection(eng::ui::ScrollDirection::Horizontal);
    row->setInnerContainerSize(eng::Size(300, 100));
    row->setInnerContainerPosition(eng::Point(0, 0));
    CAppUIUtil::AjustmentSliderToScrollView(slider, row);
    EXPECT_EQ(slider->getPercent(), 100);
    slider->setPercent(0);
    CAppUIUtil::AjustmentScrollViewToSlider(row, slider);
    EXPECT_FLOAT_EQ(row->getInnerContainerPosition().x, 0.0f);
    slider->setPercent(100);
    // The end of a row is the view's width minus the inner width, 100 - 300 = -200.
    CAppUIUtil::AjustmentScrollViewToSlider(row, slider);
    EXPECT_FLOAT_EQ(row->getInnerContainerPosition().x, -200.0f);

    // A list that fits has nothing to scroll: the slider shows its start.
    ScrollView* fits = View(100, 100);
    // The slider still stands at 100 from the row above, so the 0 has to be written by this call.
    // There is no scroll distance here to divide by.
    CAppUIUtil::AjustmentSliderToScrollView(slider, fits);
    EXPECT_EQ(slider->getPercent(), 0);
    CAppUIUtil::AjustmentSliderToScrollView(nullptr, fits);
    CAppUIUtil::AjustmentScrollViewToSlider(fits, nullptr);
}

// Notes the slider's percentage at the moment an event arrives, which is how the test can tell
// whether the slider moved before or after the event was forwarded. It derives from eng::Ref
// because the selector is called on such an object.
class ScrollRecorder : public eng::Ref {
public:
    void OnScroll(eng::Ref* sender, eng::ui::ScrollViewEventType) {
        percents.push_back(slider->getPercent());
        senders.push_back(sender);
    }
    eng::ui::Slider* slider = nullptr;
    std::vector<int> percents;
    std::vector<eng::Ref*> senders;
};

TEST_F(ListLayoutTest, SliderLinkMovesTheSliderThenForwardsTheEvent) {
    eng::ui::Slider* slider = eng::ui::Slider::create();
    ScrollView* view = View(100, 100);
    view->setInnerContainerSize(eng::Size(100, 300));
    view->setTouchEnabled(true);
    // The scene holds the view, which keeps it alive when the autorelease pool is drained further
    // down.
    scene()->addChild(view);
    view->setInnerContainerPosition(eng::Point(0, -200));
    // An arbitrary value that differs from the expected one: the 0 afterwards shows that creating
    // the link already lines the slider up with the list's top.
    slider->setPercent(77);
    CAppScrollViewSlider* link = CAppScrollViewSlider::create(slider, view);
    // This extra reference is given back below, so the test decides when the link goes away.
    link->retain();
    EXPECT_EQ(slider->getPercent(), 0);
    ScrollRecorder recorder;
    recorder.slider = slider;
    link->AddEventListenerScrollView(&recorder, eng::ui::ScrollViewEventSelector(&ScrollRecorder::OnScroll));

    // Dragging up by 50 points moves the inner container from -200 to -150, a quarter of the way,
    // hence the 25 expected in the first record.
    ASSERT_TRUE(view->onTouchBegan(eng::Point(50, 20)));
    view->onTouchMoved(eng::Point(50, 70));
    view->onTouchEnded(eng::Point(50, 70));
    ASSERT_FALSE(recorder.percents.empty());
    // The slider had already moved when the screen heard of the scroll.
    EXPECT_EQ(recorder.percents.front(), 25);
    EXPECT_EQ(recorder.senders.front(), view);

    view->setInnerContainerPosition(eng::Point(0, 0));
    // The position was set in code, not by a drag; this call brings the slider to the matching
    // end.
    link->Ajustment();
    EXPECT_EQ(slider->getPercent(), 100);
    // Gone: the view must no longer call it.
    link->release();
    // Draining the pool drops references still waiting there, so the link is really destroyed
    // before the next drag.
    eng::AutoreleasePool::current().drain();
    const size_t heard = recorder.percents.size();
    // This drag goes the other way because the list now stands at its bottom end and could not
    // scroll further up.
    view->onTouchBegan(eng::Point(50, 70));
    view->onTouchMoved(eng::Point(50, 20));
    view->onTouchEnded(eng::Point(50, 20));
    EXPECT_EQ(recorder.percents.size(), heard);
    CAppScrollViewSlider::create(nullptr, view);
}

TEST_F(ListLayoutTest, InsertingAndRemovingAnItemKeepTheListTop) {
    ScrollView* view = View(100, 100);
    Item(view, eng::Size(100, 20), kCentre, "a");
    Item(view, eng::Size(100, 20), kCentre, "b")->setTag(7);
    Item(view, eng::Size(100, 20), kCentre, "c");
    CAppUIUtil::Ajustment(view);
    ASSERT_EQ(Ys(view), (std::vector<float>{90, 70, 50}));
    {
        CScrollViewItem insert(view, Item(nullptr, eng::Size(100, 20), kCentre, "new"));
        // The new item goes directly below "b". The inner height grows by its 20 points; "a" and
        // "b" move up by 20 to 110 and 90, "c" stays at 50 and the gap at 70 is filled.
        CAppUIUtil::AddScrollViewItemByName(insert, "b");
    }
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, 120.0f);
    EXPECT_EQ(Ys(view), (std::vector<float>{110, 90, 30 + 20, 70}));  // the new one is last in the list
    {
        testing_support::LogCapture log;
        CScrollViewItem insert(view, Item(nullptr, eng::Size(100, 20), kCentre, "x"));
        // An unknown name or tag is logged and nothing is inserted, which the next block confirms:
        // the height goes from 120 to 140, one item's worth.
        insert.AddItemByName("missing");
        insert.AddItemByTag(99);
        EXPECT_TRUE(log.Contains("no child named \"missing\""));
        EXPECT_TRUE(log.Contains("no child tagged 99"));
    }
    {
        CScrollViewItem insert(view, Item(nullptr, eng::Size(100, 20), kCentre, "byTag"));
        // Tag 7 is "b", now at 90. It and "a" rise by 20 to 110 and 130, and the new item takes
        // 90; everything below keeps its place.
        CAppUIUtil::AddScrollViewItemByTag(insert, 7);
    }
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, 140.0f);
    EXPECT_EQ(Ys(view), (std::vector<float>{130, 110, 50, 70, 90}));

    // The index counts in child order. Removal undoes an insertion: the height drops by 20 and
    // only "a", which was above, comes down, from 130 to 110.
    CAppUIUtil::DelScrollViewItem(view, 1);  // "b"
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, 120.0f);
    EXPECT_EQ(Ys(view), (std::vector<float>{110, 50, 70, 90}));
    testing_support::LogCapture log;
    // An index past the last child is logged and removes nothing.
    CAppUIUtil::DelScrollViewItem(view, 9);
    EXPECT_TRUE(log.Contains("no list item 9"));
    EXPECT_EQ(view->getWidgetChildren().size(), 4u);
}

}  // namespace
