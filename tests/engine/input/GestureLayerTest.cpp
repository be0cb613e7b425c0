/*
 * Feeds made-up touches through the shared touch dispatcher to a gesture layer and compares the
 * callbacks it makes, in order. The recording layer turns each callback into a word in a log, and
 * two switches let a test decline a touch or turn touch off from inside a move. The layer sits
 * away from the scene's origin, so scene and layer coordinates cannot be confused. Gestures that
 * depend on time are produced by stepping frames between touch events.
 */
#include "engine/input/GestureLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "support/SceneTestFixture.h"

namespace {

using eng::GestureLayer;
using eng::Point;
using eng::TouchDispatcher;

class Recorder : public GestureLayer {
public:
    static Recorder* create() {
        auto* layer = eng::MakeAutoreleased<Recorder>();
        layer->init();
        return layer;
    }
    bool xtTouchesBegan(const Point& p) override {
        log.push_back("began");
        points.push_back(p);
        // Accepting the touch is what makes the later moves and the end arrive here.
        return true;
    }
    void xtTouchesMoved(const Point& p) override {
        log.push_back("moved");
        // Logged before switching off, so the cancel that follows from within this call lands
        // after "moved".
        if (offOnMove) setTouchEnabled(false);
    }
    void xtTouchesEnded(const Point& p) override { log.push_back("ended"); }
    void xtTouchesCancelled(const Point& p) override { log.push_back("cancelled"); }
    void xtTapGesture(const Point&) override { log.push_back("tap"); }
    void xtDoubleTapGesture(const Point&) override { log.push_back("double"); }
    void xtLongTapGesture(const Point&) override { log.push_back("long"); }
    void xtSwipeGesture(SwipeDirection direction, float, float) override {
        log.push_back(direction == SwipeDirection::Right ? "swipe-right" : "swipe-other");
    }
    void xtPinchGesture(float scale) override { lastScale = scale; }
    // The switch can only narrow the base class's test: with it off each touch is declined, with
    // it on the real area decides.
    bool isViewArea(eng::Touch* touch) override { return viewArea && GestureLayer::isViewArea(touch); }

    std::vector<std::string> log;
    std::vector<Point> points;
    float lastScale = 0.0f;
    bool viewArea = true;
    // Switches its own touch off from inside a move, as a screen that stops aiming does.
    bool offOnMove = false;
};

class GestureLayerTest : public engine_testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        layer = Recorder::create();
        // Scene point (110, 60) therefore becomes (10, 10) in the layer.
        layer->setPosition(100, 50);  // the layer's origin in the scene
        layer->setTouchEnabled(true);
        scene()->addChild(layer);
    }
    TouchDispatcher& touches() { return TouchDispatcher::instance(); }
    Recorder* layer = nullptr;
};

TEST_F(GestureLayerTest, PointsAreInTheLayersSpaceAndTheViewAreaTestGuardsTheTouch) {
    touches().touchBegan(1, Point(110, 60));
    ASSERT_EQ(layer->points.size(), 1u);
    EXPECT_EQ(layer->points[0], Point(10, 10));
    EXPECT_EQ(layer->getTouchBeginPoint(), Point(10, 10));
    touches().touchMoved(1, Point(130, 60));
    // The current point follows the finger: 130 - 100 = 30 and 60 - 50 = 10.
    EXPECT_EQ(layer->getTouchPoint(), Point(30, 10));
    touches().touchEnded(1, Point(130, 60));

    // Declined by the view-area test: the handler below gets the touch.
    struct Below : eng::TargetedTouchDelegate {
        // Counts the call and accepts the touch in one expression, as the count is above zero
        // after the increment.
        bool touchBegan(eng::Touch*) override { return ++began > 0; }
        int began = 0;
    } below;
    touches().addTargetedDelegate(&below, 100, true);
    layer->viewArea = false;
    layer->log.clear();
    touches().touchBegan(2, Point(110, 60));
    touches().touchEnded(2, Point(110, 60));
    // Empty after the end as well: a declined touch sends the layer neither its beginning nor its
    // end.
    EXPECT_TRUE(layer->log.empty());
    EXPECT_EQ(below.began, 1);
    // The delegate is a local, so it must leave the shared dispatcher before the test returns.
    touches().removeDelegate(&below);
}

TEST_F(GestureLayerTest, RecognisesTapDoubleTapLongTapAndSwipe) {
    // Two frames down and a drift of one point still count as a tap.
    auto tap = [&](int id) {
        touches().touchBegan(id, Point(110, 60));
        StepFrames(2);
        touches().touchEnded(id, Point(111, 60));
    };
    tap(1);
    StepFrames(5);
    tap(2);
    // The second tap is reported as "double" in place of another "tap", not in addition to it.
    EXPECT_EQ(layer->log, (std::vector<std::string>{"began", "ended", "tap", "began", "ended", "double"}));

    layer->log.clear();
    touches().touchBegan(3, Point(110, 60));
    StepFrames(40);  // held still for 2/3 s; the game speed does not matter
    touches().touchEnded(3, Point(110, 60));
    // "long" comes while the finger is still down, and lifting it afterwards adds no tap.
    EXPECT_EQ(layer->log, (std::vector<std::string>{"began", "long", "ended"}));

    layer->log.clear();
    // With the game stopped the swipe must still be recognised, so its timing cannot rest on
    // scaled game time.
    director().setGameSpeed(0.0f);
    touches().touchBegan(4, Point(110, 60));
    StepFrames(3);
    touches().touchMoved(4, Point(200, 65));
    StepFrames(3);
    // From start to end the finger went 110 points right and 5 up, so the larger horizontal part
    // decides the direction.
    touches().touchEnded(4, Point(220, 65));
    EXPECT_EQ(layer->log, (std::vector<std::string>{"began", "moved", "ended", "swipe-right"}));

    touches().touchBegan(5, Point(100, 50));
    touches().touchBegan(6, Point(200, 50));
    // The fingers share one height, so their distance grows from 200 - 100 = 100 to 300 - 100 =
    // 200, a scale of 2.
    touches().touchMoved(6, Point(300, 50));
    EXPECT_FLOAT_EQ(layer->lastScale, 2.0f);
    touches().touchesEnded({{5, Point(100, 50)}, {6, Point(300, 50)}});
}

// A layer whose touch is switched off while a finger is down hears that touch cancelled at once, from
// inside its own move as from outside, and is free for the next finger once switched on again.
TEST_F(GestureLayerTest, SwitchingTouchOffMidTouchCancelsItsTouchAndFreesTheLayer) {
    layer->offOnMove = true;
    touches().touchBegan(1, Point(110, 60));
    touches().touchMoved(1, Point(150, 60));
    EXPECT_EQ(layer->log, (std::vector<std::string>{"began", "moved", "cancelled"}));
    EXPECT_FALSE(layer->isTouching());
    // The finger is still on the screen as far as the dispatcher is told, so its remaining events
    // are sent to show that they no longer reach the layer.
    touches().touchMoved(1, Point(160, 60));
    touches().touchEnded(1, Point(160, 60));
    EXPECT_EQ(layer->log.size(), 3u) << "nothing more of the cancelled touch";

    layer->offOnMove = false;
    // The move turned touch off, so it has to be turned on again before finger 2 can arrive.
    layer->setTouchEnabled(true);
    layer->log.clear();
    touches().touchBegan(2, Point(110, 60));
    touches().touchMoved(2, Point(150, 60));
    touches().touchEnded(2, Point(150, 60));
    // A drag of 40 points with no frames stepped ends as neither a tap nor a swipe.
    EXPECT_EQ(layer->log, (std::vector<std::string>{"began", "moved", "ended"}))
        << "the next finger is the layer's first, not a second one";

    // Switched off between events, outside any dispatch.
    layer->log.clear();
    touches().touchBegan(3, Point(110, 60));
    layer->setTouchEnabled(false);
    // The cancel is delivered before setTouchEnabled returns, without waiting for a frame or
    // another touch event.
    EXPECT_EQ(layer->log, (std::vector<std::string>{"began", "cancelled"}));
    EXPECT_FALSE(layer->isTouching());
    // Finger 3 is lifted while the layer is still off, so finger 4 starts with no other finger
    // down.
    touches().touchEnded(3, Point(110, 60));
    layer->setTouchEnabled(true);
    layer->log.clear();
    touches().touchBegan(4, Point(110, 60));
    touches().touchEnded(4, Point(110, 60));
    // "tap" rather than "double": the cancelled touch just before does not count as a first tap.
    EXPECT_EQ(layer->log, (std::vector<std::string>{"began", "ended", "tap"}));
}

}  // namespace
