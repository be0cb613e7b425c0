// The battle camera's view: zoom range, zoom about a point, the bounded content area during drags and
// pinches, the pinch offset area, the glide and the stops, with touches through the dispatcher.
#include "engine/ui/PinchScrollView.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/action/ActionMotion.h"
#include "engine/input/TouchDispatcher.h"

namespace {

using eng::Point;
using eng::Rect;
using eng::Size;
using eng::ui::PinchScrollView;

class PinchScrollViewTest : public ui_test::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        eng::Node* map = eng::Node::create();
        map->setContentSize(Size(2272, 1280));
        mView = PinchScrollView::create(Size(1136, 640), map);
        mView->setDirection(eng::ui::PinchDirection::Horizontal);
        mView->minScale(1.8f);
        mView->maxScale(6.5f);
        mView->setContentSizeMinMax(Rect(378, 213, 1516, 854));
        mView->setZoomScale(2.0f);
        mView->setContentOffset(Point(-1000, -600));
        scene()->addChild(mView);
    }
    // The content point under view point `p`.
    Point ContentAt(const Point& p) const { return (p - mView->getContentOffset()) / mView->getZoomScale(); }
    static eng::TouchDispatcher& Touches() { return eng::TouchDispatcher::instance(); }

    PinchScrollView* mView = nullptr;
};

TEST_F(PinchScrollViewTest, ZoomStaysInItsRangeAndZoomAboutAPointKeepsThatPoint) {
    EXPECT_FLOAT_EQ(mView->minScale(), 1.8f);
    EXPECT_FLOAT_EQ(mView->maxScale(), 6.5f);
    const Point fixed(300, 200);
    const struct {
        float asked;
        float got;
    } zooms[] = {{3.0f, 3.0f}, {10.0f, 6.5f}, {1.0f, 1.8f}};
    for (const auto& z : zooms) {
        const Point before = ContentAt(fixed);
        mView->setZoomScaleEx(fixed, z.asked);
        EXPECT_FLOAT_EQ(mView->getZoomScale(), z.got) << z.asked;
        EXPECT_NEAR(ContentAt(fixed).x, before.x, 1e-3f) << z.asked;
        EXPECT_NEAR(ContentAt(fixed).y, before.y, 1e-3f) << z.asked;
    }
    // The plain setter zooms about the view's centre; offsets are placed as given.
    const Point centre = ContentAt(Point(568, 320));
    mView->setZoomScale(4.0f);
    EXPECT_NEAR(ContentAt(Point(568, 320)).x, centre.x, 1e-3f);
    mView->setContentOffset(Point(-284, -160));
    EXPECT_EQ(mView->getContentOffset(), Point(-284, -160));
    // One end set past the other moves both.
    mView->maxScale(1.0f);
    EXPECT_FLOAT_EQ(mView->minScale(), 1.0f);
}

TEST_F(PinchScrollViewTest, DragIsBoundedByTheContentAreaAndGlides) {
    Touches().touchBegan(1, Point(500, 300));
    Touches().touchMoved(1, Point(502, 300));
    EXPECT_FALSE(mView->isDragging());  // within the slop
    Touches().touchMoved(1, Point(560, 330));
    EXPECT_TRUE(mView->isDragging());
    // Horizontal only: y stays.
    EXPECT_EQ(mView->getContentOffset(), Point(-942, -600));
    // Far right: the window's left edge stops at the area's left (378 at zoom 2).
    Touches().touchMoved(1, Point(1100, 330));
    EXPECT_FLOAT_EQ(mView->getContentOffset().x, -756.0f);
    Touches().touchEnded(1, Point(1100, 330));
    EXPECT_FALSE(mView->isDragging());

    // A flick to the left glides on until stopped.
    Touches().touchBegan(1, Point(600, 300));
    Touches().touchMoved(1, Point(590, 300));
    Touches().touchMoved(1, Point(570, 300));
    Touches().touchEnded(1, Point(570, 300));
    EXPECT_TRUE(mView->isDecelerating());
    const float released = mView->getContentOffset().x;
    StepFrame();
    EXPECT_LT(mView->getContentOffset().x, released);
    mView->stopScrolling();
    const float stopped = mView->getContentOffset().x;
    StepFrame();
    EXPECT_FLOAT_EQ(mView->getContentOffset().x, stopped);
    EXPECT_FALSE(mView->isDecelerating());
}

TEST_F(PinchScrollViewTest, WithBounceADragPastTheAreaSpringsBack) {
    mView->setBounceable(true);
    mView->setContentOffset(Point(-756, -600));  // the window's left edge on the area's
    Touches().touchBegan(1, Point(500, 300));
    Touches().touchMoved(1, Point(600, 300));
    EXPECT_FLOAT_EQ(mView->getContentOffset().x, -706.0f);  // half of the pull
    Touches().touchEnded(1, Point(600, 300));
    EXPECT_TRUE(mView->isBouncing());
    Advance(PinchScrollView::kBounceSeconds + 0.05f);
    EXPECT_FALSE(mView->isBouncing());
    EXPECT_FLOAT_EQ(mView->getContentOffset().x, -756.0f);
}

TEST_F(PinchScrollViewTest, PinchZoomsAboutTheClampedCentreWithinRangeAndArea) {
    mView->setPinchOffsetArea(2, Rect(0, 250, 0, 1));
    mView->setContentOffset(Point(-1500, -600));
    Touches().touchesBegan({{1, Point(468, 320)}, {2, Point(668, 320)}});
    const Point centre(568, 251);  // y held inside the area, x free
    const Point before = ContentAt(centre);
    Touches().touchesMoved({{1, Point(418, 320)}, {2, Point(718, 320)}});
    EXPECT_FLOAT_EQ(mView->getZoomScale(), 3.0f);
    EXPECT_FALSE(mView->isDragging());
    EXPECT_NEAR(ContentAt(centre).x, before.x, 1e-2f);
    EXPECT_NEAR(ContentAt(centre).y, before.y, 1e-2f);
    // Fingers far apart: the zoom stops at the range's end.
    Touches().touchesMoved({{1, Point(0, 320)}, {2, Point(1136, 320)}});
    EXPECT_FLOAT_EQ(mView->getZoomScale(), 6.5f);
    // Pinched in as far as the range allows, the window still lies inside the area.
    Touches().touchesMoved({{1, Point(560, 320)}, {2, Point(576, 320)}});
    EXPECT_FLOAT_EQ(mView->getZoomScale(), 1.8f);
    const Point offset = mView->getContentOffset();
    EXPECT_LE(-offset.x / 1.8f + 1e-3f, 378.0f + 1516.0f - 1136.0f / 1.8f + 1e-2f);
    EXPECT_GE(-offset.x / 1.8f + 1e-3f, 378.0f);
    Touches().touchesEnded({{1, Point(560, 320)}, {2, Point(576, 320)}});
    EXPECT_FALSE(mView->isPinching());
}

TEST_F(PinchScrollViewTest, StopsAndTouchOff) {
    mView->getContainer()->runAction(eng::MoveBy::create(1.0f, Point(100, 0)));
    EXPECT_EQ(mView->getContainer()->numberOfRunningActions(), 1u);
    mView->stopAllActionsEx();
    EXPECT_EQ(mView->getContainer()->numberOfRunningActions(), 0u);
    // Camera input off: the game's own offset stays.
    mView->setTouchEnabled(false);
    Touches().touchBegan(1, Point(500, 300));
    Touches().touchMoved(1, Point(600, 300));
    Touches().touchEnded(1, Point(600, 300));
    EXPECT_EQ(mView->getContentOffset(), Point(-1000, -600));
}

}  // namespace
