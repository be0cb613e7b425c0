// The looping carousel: wrapping and snapping, taps that select an item the short way across the
// wrap, flings that slow down and snap, long presses and what cancels them, and the view area.
#include "app/CCLoopView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/Touch.h"
#include "support/SceneTestFixture.h"

namespace {

// Keeps every container offset the view reports, so a test can check the whole path of a scroll
// and not only where it ends.
class RecordingDelegate : public CLoopViewDelegate {
public:
    void loopViewDidScroll(CCLoopView* view) override { xs.push_back(view->pContainer()->getPositionX()); }
    void loopViewScrollFinish(CCLoopView*) override { ++finished; }
    // The returned index is the item the view goes on to select, so a test sets tapIndex before it
    // taps.
    unsigned loopViewDidSelectedInTouchPoint(CCLoopView*, const eng::Point& point) override {
        tapped.push_back(point);
        return tapIndex;
    }
    void longTap(CCLoopView*, const eng::Point& point) override { longTaps.push_back(point); }

    std::vector<float> xs;
    int finished = 0;
    unsigned tapIndex = 0;
    std::vector<eng::Point> tapped;
    std::vector<eng::Point> longTaps;
};

class LoopViewTest : public engine_testing::SceneTest {
protected:
    // A loop 300 wide with a pitch of 100 holds three items. Selecting item i puts the container
    // at 300 - 100 x i, wrapped into 0 to 300: item 0 rests at 0, item 1 at 200 and item 2 at 100.
    // The offsets expected in the tests below follow from this.
    void SetUp() override {
        SceneTest::SetUp();
        director().setScreenDPI(160.0f);
        mView = CCLoopView::create();
        mView->setViewSize(eng::Size(300, 100));
        mView->setLoopSize(eng::Size(300, 100));
        mView->setSelectSize(100);
        mView->setDelegate(&mDelegate);
        scene()->addChild(mView);
        StepFrames(1);
    }
    float X() const { return mView->pContainer()->getPositionX(); }
    // Touches go through the gesture layer, which keeps the begin and current points.
    void Begin(const eng::Point& point) {
        // The touch is autoreleased, but a test may step frames before lifting it, so the fixture
        // holds a reference until End. Each Begin needs its End before the next one, or the
        // earlier reference is lost.
        mTouch = eng::MakeAutoreleased<eng::Touch>(++mTouchId, point);
        mTouch->retain();
        ASSERT_TRUE(mView->touchBegan(mTouch));
    }
    void Move(const eng::Point& point) {
        mTouch->moveTo(point);
        mView->touchMoved(mTouch);
    }
    void End() {
        mView->touchEnded(mTouch);
        mTouch->release();
        mTouch = nullptr;
    }
    void Tap(const eng::Point& point) {
        Begin(point);
        End();
    }
    // A drag along x through the given points, then lifted.
    void Drag(std::initializer_list<float> xs) {
        // The first value is where the touch begins and the others are moves, so the list must not
        // be empty. No frame is stepped in between: the whole drag falls within one frame.
        auto x = xs.begin();
        Begin(eng::Point(*x, 50));
        for (++x; x != xs.end(); ++x) Move(eng::Point(*x, 50));
        End();
    }

    eng::Touch* mTouch = nullptr;
    int mTouchId = 0;
    CCLoopView* mView = nullptr;
    RecordingDelegate mDelegate;
};

TEST(CCLoopViewMathTest, WrapAndSnap) {
    struct Case {
        float value, period, wrapped;
    };
    // The result lies from 0 up to but not including the period: -50 + 300 = 250, 650 - 2 x 300 =
    // 50, and 300 itself becomes 0. With a period as small as 0.5 the value comes back unchanged.
    for (const Case& c : {Case{-50, 300, 250}, Case{650, 300, 50}, Case{300, 300, 0}, Case{-50, 0.5f, -50}}) {
        EXPECT_FLOAT_EQ(CCLoopView::_calcFixFloat(c.value, c.period), c.wrapped)
            << c.value << " " << c.period;
    }
    struct Snap {
        float value, pitch, snapped;
    };
    // A value exactly half-way goes to the lower multiple: 150 gives 100 and 250 gives 200, while
    // 151 already gives 200. A pitch of 0 means no snapping, so 37 stays 37.
    for (const Snap& c : {Snap{150, 100, 100}, Snap{151, 100, 200}, Snap{149, 100, 100}, Snap{250, 100, 200},
                          Snap{37, 0, 37}}) {
        EXPECT_FLOAT_EQ(CCLoopView::_calcFlipFloat(c.value, c.pitch), c.snapped) << c.value << " " << c.pitch;
    }
}

// The delegate answers item 1, which rests at 200. At 60 frames a second the 0.15 s take 9 frames:
// after 5 the finish has not been reported, after 11 it has, exactly once.
TEST_F(LoopViewTest, TapSelectsTheDelegatesItemOverAShortAnimation) {
    mDelegate.tapIndex = 1;
    Tap(eng::Point(40, 50));
    ASSERT_EQ(mDelegate.tapped.size(), 1u);
    EXPECT_EQ(mDelegate.tapped[0], eng::Point(40, 50));
    StepFrames(5);
    EXPECT_LT(X(), 200.0f + 1.0f);
    EXPECT_EQ(mDelegate.finished, 0);
    StepFrames(6);  // past 0.15 s
    EXPECT_FLOAT_EQ(X(), 200.0f);
    EXPECT_EQ(mDelegate.finished, 1);
    EXPECT_EQ(mView->getSelectIndex(), 1);
}

TEST_F(LoopViewTest, SelectingAcrossTheWrapNeverShowsTheEmptySide) {
    mView->setSelectIndex(1, false);
    ASSERT_FLOAT_EQ(X(), 200.0f);
    mDelegate.xs.clear();
    // The view already rests at 200, yet it still has to travel: an offset above 200 among the
    // recorded ones proves that it moved. finished was not cleared, so the count of 1 also shows
    // that the selection without animation reported no finish.
    mView->setSelectIndex(4, true);  // offset 300 - 400 = -100: one loop width on, at 200
    StepFrames(15);
    EXPECT_FLOAT_EQ(X(), 200.0f);
    ASSERT_FALSE(mDelegate.xs.empty());
    EXPECT_GE(*std::min_element(mDelegate.xs.begin(), mDelegate.xs.end()), 0.0f);
    EXPECT_GT(*std::max_element(mDelegate.xs.begin(), mDelegate.xs.end()), 200.0f);
    EXPECT_EQ(mDelegate.finished, 1);
}

// The step from 190 to 170 moves the container by -20, which wraps from 0 to 280. The glide then
// adds up to about 380 points, and 280 - 380 = -100 wraps to about 200, from where the snap only
// has to close the last fraction.
TEST_F(LoopViewTest, FlingSlowsDownThenSnapsToThePitch) {
    // 10 points only marks the touch as moved; the next 20 are the fling's velocity a frame.
    Drag({200, 190, 170});
    EXPECT_FLOAT_EQ(X(), 280.0f);
    EXPECT_EQ(mDelegate.tapped.size(), 0u);
    StepFrames(58);
    // Still gliding: 20 x 0.95^57 is above one point.
    EXPECT_NE(std::fmod(X(), 100.0f), 0.0f);
    StepFrames(20);
    EXPECT_FLOAT_EQ(X(), 200.0f);
    EXPECT_EQ(mView->getSelectIndex(), 1);
}

// It is the same fling with no pitch, so the view stays where the glide ends: near 200 but not on
// it. Without a pitch the offset gives no item either, and the index remains 0.
TEST_F(LoopViewTest, WithoutAPitchAFlingNeverSnaps) {
    mView->setSelectSize(0);
    Drag({200, 190, 170});
    StepFrames(90);
    EXPECT_GT(std::fabs(X() - 200.0f), 0.1f);
    EXPECT_LT(std::fabs(X() - 200.0f), 2.0f);
    EXPECT_EQ(mView->getSelectIndex(), 0);
}

TEST_F(LoopViewTest, SmallStepsBelowTheTapDistanceAreATap) {
    // Item 2 rests at 300 - 200 = 100, the offset expected once the tap's animation is over.
    mDelegate.tapIndex = 2;
    Drag({100, 103, 106});  // each step under 7 points from the last point taken
    EXPECT_EQ(mDelegate.tapped.size(), 1u);
    StepFrames(12);
    EXPECT_FLOAT_EQ(X(), 100.0f);
}

// Half a second is 30 frames, so 20 frames are too few and 32 are enough.
TEST_F(LoopViewTest, LongPressReportsTheBeginPointAndPutsTheContentBack) {
    mView->setLongTapEnable(true, 0.5f);
    EXPECT_TRUE(mView->getLongTapEnable());
    Begin(eng::Point(120, 40));
    StepFrames(20);
    EXPECT_TRUE(mDelegate.longTaps.empty());
    StepFrames(12);
    ASSERT_EQ(mDelegate.longTaps.size(), 1u);
    EXPECT_EQ(mDelegate.longTaps[0], eng::Point(120, 40));
    EXPECT_FALSE(mView->isDragging());
    // The rest of that touch is ignored.
    Move(eng::Point(60, 40));
    End();
    EXPECT_TRUE(mDelegate.tapped.empty());
    StepFrames(12);
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(LoopViewTest, MovingOrStillGlidingCancelsTheLongPress) {
    mView->setLongTapEnable(true, 0.5f);
    Begin(eng::Point(120, 40));
    Move(eng::Point(135, 40));  // 15 points
    StepFrames(60);
    EXPECT_TRUE(mDelegate.longTaps.empty());
    End();
    StepFrames(30);

    // getLongTapEnable reports whether a long press can happen now, not just the switch: it is
    // false during a glide although the switch is still on. A touch that begins in that state gets
    // no long press, however long it is held.
    Drag({200, 190, 170});
    EXPECT_FALSE(mView->getLongTapEnable());  // gliding
    Begin(eng::Point(120, 40));
    StepFrames(60);
    EXPECT_TRUE(mDelegate.longTaps.empty());
    End();
}

TEST_F(LoopViewTest, ViewAreaAndRectangle) {
    mView->setPosition(eng::Point(10, 20));
    mView->setScale(-1.0f, 1.0f);
    eng::Rect rect = mView->getViewRect();
    // Mirrored about its anchor: the content spans 10 to 310.
    EXPECT_FLOAT_EQ(rect.origin.x, 10.0f);
    EXPECT_FLOAT_EQ(rect.size.width, 300.0f);
    mView->setScale(1.0f);
    // The view covers x 10 to 310 and y 20 to 120, so only the second point, at x 5, is outside.
    eng::Touch inside(1, eng::Point(50, 50));
    eng::Touch outside(2, eng::Point(5, 50));
    EXPECT_TRUE(mView->isViewArea(&inside));
    EXPECT_FALSE(mView->isViewArea(&outside));
    mView->setVisible(false);
    EXPECT_FALSE(mView->isViewArea(&inside));
    EXPECT_FALSE(mView->xtTouchesBegan(eng::Point(50, 50)));
    mView->setVisible(true);
    ASSERT_TRUE(mView->xtTouchesBegan(eng::Point(50, 50)));
    // 20 points are enough to count as a move. From then on isViewArea refuses even a point inside
    // the rectangle.
    mView->xtTouchesMoved(eng::Point(70, 50));
    EXPECT_TRUE(mView->isTouchMoved());
    EXPECT_FALSE(mView->isViewArea(&inside));
    // Turning touch off in mid-drag must clear both the drag and the moved mark, since no end of
    // that touch is passed to the view here.
    mView->setTouchEnabled(false);
    EXPECT_FALSE(mView->isDragging());
    EXPECT_FALSE(mView->isTouchMoved());
}

}  // namespace
