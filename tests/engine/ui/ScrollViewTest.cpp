// Scroll views and page views through a GUI layer: the inner container's origin and percents, drags
// that take the touch from a row, rows scrolled out of the view, bounces and their events, attenuated
// automatic scrolls, glides, slide time, and page turns.
#include "engine/ui/UIScrollView.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TouchGroup.h"

namespace {

using namespace eng::ui;
using Events = std::vector<std::string>;

class EventLog : public eng::Ref {
public:
    void OnScroll(eng::Ref*, ScrollViewEventType type) { mKinds.push_back(static_cast<int>(type)); }
    void OnPage(eng::Ref*, PageViewEventType) { ++mTurns; }
    bool Has(ScrollViewEventType type) const {
        return std::find(mKinds.begin(), mKinds.end(), static_cast<int>(type)) != mKinds.end();
    }
    std::vector<int> mKinds;
    int mTurns = 0;
};

class ScrollViewTest : public ui_test::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        mLayer = TouchGroup::create();
        scene()->addChild(mLayer);
        mRoot = GUIReader::instance().widgetFromJsonFile(Fixture("scroll.json"));
        ASSERT_NE(mRoot, nullptr);
        mLayer->addWidget(mRoot);
        mView = WidgetAs<ScrollView>(mLayer->getWidgetByName("list"));
        ASSERT_NE(mView, nullptr);
        // The view's anchor is its bottom left: its world rectangle is (100, 100, 100, 200).
        mLog = new EventLog();
        mView->addEventListenerScrollView(mLog, ScrollViewEventSelector(&EventLog::OnScroll));
        mRecorder = new ui_test::Recorder();
        mRecorder->ListenTo(mView->getChildByName("row_top"));
        mRecorder->ListenTo(mView->getChildByName("row_bottom"));
    }
    void TearDown() override {
        mLog->release();
        mRecorder->release();
        UiSceneTest::TearDown();
    }
    static void Down(const eng::Point& at) { eng::TouchDispatcher::instance().touchBegan(1, at); }
    static void Move(const eng::Point& at) { eng::TouchDispatcher::instance().touchMoved(1, at); }
    static void Up(const eng::Point& at) { eng::TouchDispatcher::instance().touchEnded(1, at); }
    // A slow drag (no glide) from `from` by `by`.
    void SlowDrag(const eng::Point& from, const eng::Point& by) {
        Down(from);
        Move(from + by);
        Advance(0.6f);
        Up(from + by);
    }
    float InnerY() const { return mView->getInnerContainerPosition().y; }

    TouchGroup* mLayer = nullptr;
    Widget* mRoot = nullptr;
    ScrollView* mView = nullptr;
    EventLog* mLog = nullptr;
    ui_test::Recorder* mRecorder = nullptr;
};

TEST_F(ScrollViewTest, InnerContainerShowsTheTopAndTakesTheChildren) {
    EXPECT_EQ(mView->getDirection(), ScrollDirection::Vertical);
    EXPECT_TRUE(mView->isBounceEnabled());
    EXPECT_EQ(mView->getInnerContainerSize(), eng::Size(100, 600));
    EXPECT_EQ(mView->getInnerContainerPosition(), eng::Point(0, -400));
    Widget* row = mView->getChildByName("row_top");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getParent(), mView->getInnerContainer());
    EXPECT_EQ(mView->getWidgetChildren().size(), 3u);
    EXPECT_EQ(mView->findChildByTag(7), row);
    // Percent positions are of the container's size.
    EXPECT_EQ(mView->getChildByName("panel_item")->getPosition(), eng::Point(0, 300));

    // Percent 0 is the top, 100 the bottom; the slider's formula reads the percent back.
    const struct {
        float percent;
        float y;
    } jumps[] = {{0, -400}, {50, -200}, {100, 0}, {150, 0}, {-5, -400}};
    for (const auto& j : jumps) {
        mView->jumpToPercentVertical(j.percent);
        EXPECT_FLOAT_EQ(InnerY(), j.y) << j.percent;
    }
    mView->jumpToPercentVertical(25);
    EXPECT_FLOAT_EQ(100.0f - InnerY() / (200.0f - 600.0f) * 100.0f, 25.0f);
    // A container smaller than the view is grown to it.
    mView->setInnerContainerSize(eng::Size(50, 50));
    EXPECT_EQ(mView->getInnerContainerSize(), eng::Size(100, 200));

    ScrollView* copy = WidgetAs<ScrollView>(mView->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getWidgetChildren().size(), 3u);
    EXPECT_EQ(copy->getChildByName("row_top")->getParent(), copy->getInnerContainer());
    EXPECT_EQ(copy->getInnerContainerSize(), mView->getInnerContainerSize());
}

TEST_F(ScrollViewTest, DragTakesTheTouchFromTheRowAndScrolls) {
    const eng::Point row = mView->getChildByName("row_top")->convertToWorldSpace(eng::Point(20, 10));
    EXPECT_EQ(row, eng::Point(150, 280));
    Down(row);
    Move(row + eng::Point(0, 3));  // within the slop: the row keeps it
    EXPECT_FLOAT_EQ(InnerY(), -400.0f);
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:row_top", "move:row_top"}));
    Move(row + eng::Point(0, 53));
    EXPECT_FLOAT_EQ(InnerY(), -347.0f);
    EXPECT_EQ(mView->getLastMovePoint(), row + eng::Point(0, 53));
    Advance(0.6f);
    EXPECT_NEAR(mView->getSlideTime(), 0.6f, 0.02f);
    Up(row + eng::Point(0, 53));
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:row_top", "move:row_top", "cancel:row_top"}));
    EXPECT_TRUE(mLog->Has(ScrollViewEventType::Scrolling));
    EXPECT_FALSE(mView->isAutoScrolling());  // a slow drag does not glide

    // The bottom row lies below the view now: a tap at its place reaches nothing.
    const eng::Point hidden = mView->getChildByName("row_bottom")->convertToWorldSpace(eng::Point(20, 10));
    EXPECT_LT(hidden.y, 100.0f);
    mRecorder->mEvents.clear();
    Down(hidden);
    Up(hidden);
    EXPECT_TRUE(mRecorder->mEvents.empty());
}

TEST_F(ScrollViewTest, ARowThatKeepsItsTouchGoesOnMovingWhileTheViewScrollsAndEndsWithACancel) {
    eng::ui::Widget* top = mView->getChildByName("row_top");
    top->setKeepsTouchOnScroll(true);
    const eng::Point row = top->convertToWorldSpace(eng::Point(20, 10));
    Down(row);
    Move(row + eng::Point(0, 53));
    Move(row + eng::Point(0, 63));
    EXPECT_FLOAT_EQ(InnerY(), -337.0f);
    EXPECT_TRUE(top->isPressed());
    EXPECT_TRUE(top->isPressLostToScroll());
    EXPECT_EQ(top->getTouchMovePos(), row + eng::Point(0, 63));
    // Back over itself, it still ends with a cancel: the scroll view took the touch.
    Move(top->convertToWorldSpace(eng::Point(20, 10)));
    Up(top->convertToWorldSpace(eng::Point(20, 10)));
    EXPECT_EQ(mRecorder->mEvents,
              (Events{"push:row_top", "move:row_top", "move:row_top", "move:row_top", "cancel:row_top"}));
    // Clones keep the setting.
    EXPECT_TRUE(top->clone()->isKeepsTouchOnScroll());
}

TEST_F(ScrollViewTest, DraggedPastTheTopItBouncesBackWithItsEvent) {
    SlowDrag(eng::Point(150, 200), eng::Point(0, -100));
    EXPECT_TRUE(mLog->Has(ScrollViewEventType::BounceTop));
    EXPECT_TRUE(mView->isBouncing());
    EXPECT_TRUE(mView->isAutoScrolling());
    Advance(ScrollView::kBounceSeconds + 0.05f);
    EXPECT_FLOAT_EQ(InnerY(), -400.0f);
    EXPECT_FALSE(mView->isBouncing());
    EXPECT_TRUE(mLog->Has(ScrollViewEventType::ScrollToTop));

    // Past the bottom.
    mLog->mKinds.clear();
    mView->jumpToBottom();
    SlowDrag(eng::Point(150, 200), eng::Point(0, 60));
    EXPECT_TRUE(mLog->Has(ScrollViewEventType::BounceBottom));
    Advance(0.4f);
    EXPECT_FLOAT_EQ(InnerY(), 0.0f);

    // Bounce off: the container stops at the edge and tells so, without a bounce.
    mLog->mKinds.clear();
    mView->setBounceEnabled(false);
    mView->jumpToTop();
    SlowDrag(eng::Point(150, 200), eng::Point(0, -100));
    EXPECT_FLOAT_EQ(InnerY(), -400.0f);
    EXPECT_FALSE(mLog->Has(ScrollViewEventType::BounceTop));
    mView->jumpToPercentVertical(90);
    SlowDrag(eng::Point(150, 200), eng::Point(0, 100));
    EXPECT_FLOAT_EQ(InnerY(), 0.0f);
    EXPECT_TRUE(mLog->Has(ScrollViewEventType::ScrollToBottom));
}

TEST_F(ScrollViewTest, AutomaticScrollIsAttenuatedAndCanBeStopped) {
    mView->scrollToPercentVertical(100, 0.25f, true);
    EXPECT_TRUE(mView->isAutoScrolling());
    Advance(0.1f);
    // Attenuated: more than the linear share of the way after 40 % of the time.
    const float covered = (InnerY() + 400.0f) / 400.0f;
    EXPECT_GT(covered, 0.55f);
    EXPECT_LT(covered, 1.0f);
    Advance(0.2f);
    EXPECT_FALSE(mView->isAutoScrolling());
    EXPECT_FLOAT_EQ(InnerY(), 0.0f);
    EXPECT_TRUE(mLog->Has(ScrollViewEventType::ScrollToBottom));

    mView->scrollToTop(1.0f, false);
    Advance(0.5f);
    EXPECT_NEAR(InnerY(), -200.0f, 8.0f);  // linear
    mView->stopAutoScrollChildren();
    const float stopped = InnerY();
    Advance(0.5f);
    EXPECT_FLOAT_EQ(InnerY(), stopped);
    EXPECT_FALSE(mView->isAutoScrolling());
}

TEST_F(ScrollViewTest, QuickFlickGlidesOnAndAPressStopsIt) {
    mView->jumpToPercentVertical(50);
    Down(eng::Point(150, 150));
    Advance(0.1f);
    Move(eng::Point(150, 190));
    Up(eng::Point(150, 190));
    EXPECT_TRUE(mView->isAutoScrolling());
    Advance(0.1f);
    EXPECT_GT(InnerY(), -200.0f + 40.0f);
    Down(eng::Point(150, 150));
    EXPECT_FALSE(mView->isAutoScrolling());
    Up(eng::Point(150, 150));
}

TEST_F(ScrollViewTest, PageViewTurnsPastAQuarterOfItsWidth) {
    auto* pages = WidgetAs<PageView>(mLayer->getWidgetByName("pages"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->getPages().size(), 2u);
    pages->addEventListenerPageView(mLog, PageViewEventSelector(&EventLog::OnPage));
    EXPECT_EQ(pages->getPages()[1]->getPosition(), eng::Point(100, 0));
    // 20 points is short of a quarter: it springs back.
    SlowDrag(eng::Point(300, 50), eng::Point(-20, 0));
    Advance(0.4f);
    EXPECT_EQ(pages->getCurPageIndex(), 0);
    EXPECT_EQ(mLog->mTurns, 0);
    SlowDrag(eng::Point(300, 50), eng::Point(-40, 0));
    Advance(0.4f);
    EXPECT_EQ(pages->getCurPageIndex(), 1);
    EXPECT_EQ(mLog->mTurns, 1);
    EXPECT_EQ(pages->getPages()[1]->getPosition(), eng::Point(0, 0));
    pages->scrollToPage(5);
    EXPECT_EQ(pages->getCurPageIndex(), 1);
}

}  // namespace
