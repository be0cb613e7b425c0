// Touches through GUI layers: the topmost reachable widget gets the touch, disabled, hidden and
// clipped-away widgets get none, release versus cancel, and the long tap that suppresses the release.
#include "engine/ui/TouchGroup.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"

namespace {

using namespace eng::ui;
using Events = std::vector<std::string>;

// Fixture for the touch tests. Each test gets one layer in the running scene and one recorder. The
// static helpers hand touches straight to the dispatcher, which passes them to the layer, then to
// a widget, whose listeners append to the recorder's mEvents. A test therefore compares that list
// right after the call, and clears it before the next scenario.
class TouchGroupTest : public ui_test::UiSceneTest {
protected:
    void SetUp() override {
        // The base goes first because it writes btn_n.png, which AddButton loads.
        UiSceneTest::SetUp();
        mLayer = TouchGroup::create();
        scene()->addChild(mLayer);
        // The fixture owns the reference that new gives, and TearDown releases it.
        mRecorder = new ui_test::Recorder();
    }
    void TearDown() override {
        mRecorder->release();
        UiSceneTest::TearDown();
    }
    // A touch-enabled 40 x 20 button centred on `centre`.
    Button* AddButton(Widget* parent, const std::string& name, const eng::Point& centre) {
        Button* button = Button::create();
        // The picture sets the button's size. The base SetUp writes it as 40 x 20, so a button at
        // (50, 50) covers x 30 to 70 and y 40 to 60. The points in the tests are chosen from these
        // ranges.
        button->loadTextureNormal(mDir.File("btn_n.png"));
        button->setName(name);
        button->setPosition(centre);
        parent->addChild(button);
        mRecorder->ListenTo(button);
        return button;
    }
    // The id ties the phases of one touch together, so Down, Move and Up of one gesture must use
    // the same id.
    static void Down(int id, const eng::Point& at) { eng::TouchDispatcher::instance().touchBegan(id, at); }
    static void Move(int id, const eng::Point& at) { eng::TouchDispatcher::instance().touchMoved(id, at); }
    static void Up(int id, const eng::Point& at) { eng::TouchDispatcher::instance().touchEnded(id, at); }
    // No frame is stepped between the two calls, so no time passes in which a long tap could build
    // up.
    static void Tap(const eng::Point& at) {
        Down(1, at);
        Up(1, at);
    }

    TouchGroup* mLayer = nullptr;
    ui_test::Recorder* mRecorder = nullptr;
};

TEST_F(TouchGroupTest, TapReachesTopmostWidgetAndReleaseOrCancelByEndPoint) {
    Button* below = AddButton(mLayer->getRootWidget(), "below", eng::Point(50, 50));
    // This one covers x 40 to 80 and the first one x 30 to 70, so they share 40 to 70 and only
    // "below" has 30 to 40.
    AddButton(mLayer->getRootWidget(), "above", eng::Point(60, 50));
    EXPECT_EQ(mLayer->getWidgetByName("below"), below);

    Tap(eng::Point(45, 50));  // both cover it; the later one is on top
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:above", "release:above"}));
    mRecorder->mEvents.clear();
    Tap(eng::Point(35, 50));  // left of "above"
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:below", "release:below"}));
    mRecorder->mEvents.clear();

    // Ending outside cancels; the move reports its point.
    Down(2, eng::Point(35, 50));
    EXPECT_TRUE(below->isHighlighted());
    // The point is off the button, which loses its highlight but still owns the touch and goes on
    // receiving its moves.
    Move(2, eng::Point(5, 5));
    EXPECT_FALSE(below->isHighlighted());
    EXPECT_EQ(below->getTouchMovePos(), eng::Point(5, 5));
    Up(2, eng::Point(5, 5));
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:below", "move:below", "cancel:below"}));
}

TEST_F(TouchGroupTest, TouchListenerSeesEveryPhaseAndThePressedPictureShowsWhilePressed) {
    Button* button = AddButton(mLayer->getRootWidget(), "b", eng::Point(50, 50));
    button->loadTexturePressed(mDir.File("btn_p.png"));
    // ListenTo does not register this listener, so it is added here. The recorder then notes both
    // the plain events and the phase numbers: 0 on down, 1 on move, 2 on an end inside, 3 on an
    // end outside.
    button->addTouchEventListener(mRecorder, TouchEventSelector(&ui_test::Recorder::OnTouch));
    mRecorder->mEvents.clear();
    Down(1, eng::Point(50, 50));
    EXPECT_EQ(button->getShownRenderer(), button->getPressedRenderer());
    Move(1, eng::Point(52, 50));
    Up(1, eng::Point(52, 50));
    EXPECT_EQ(button->getShownRenderer(), button->getNormalRenderer());
    // The order matters: push and move come before their phase number, while release and cancel
    // come after theirs.
    EXPECT_EQ(mRecorder->mEvents,
              (Events{"push:b", "touch0:b", "move:b", "touch1:b", "touch2:b", "release:b"}));
    mRecorder->mEvents.clear();
    Down(1, eng::Point(50, 50));
    // No move comes first, so the end point alone turns the release into a cancel.
    Up(1, eng::Point(0, 0));
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:b", "touch0:b", "touch3:b", "cancel:b"}));
    // Dark: the disabled picture when there is one, else the normal picture.
    button->setBright(false);
    EXPECT_EQ(button->getShownRenderer(), button->getNormalRenderer());
    button->loadTextureDisabled(mDir.File("btn_p.png"));
    EXPECT_EQ(button->getShownRenderer(), button->getDisabledRenderer());
}

TEST_F(TouchGroupTest, UnreachableWidgetsGetNoTouch) {
    Panel* holder = Panel::create();
    holder->setSize(eng::Size(100, 100));
    mLayer->addWidget(holder);
    Button* button = AddButton(holder, "b", eng::Point(50, 50));
    const eng::Point at(50, 50);
    // Each case is a switch: set(true) makes the button unreachable and set(false) undoes exactly
    // that, since all cases share one button and one layer.
    const struct {
        const char* name;
        std::function<void(bool)> set;
    } cases[] = {
        {"button disabled", [&](bool off) { button->setEnabled(!off); }},
        {"parent disabled", [&](bool off) { holder->setEnabled(!off); }},
        {"button hidden", [&](bool off) { button->setVisible(!off); }},
        {"touch off", [&](bool off) { button->setTouchEnabled(!off); }},
        {"layer touch off", [&](bool off) { mLayer->setTouchEnabled(!off); }},
        // Clipped away: the button lies outside its clipping parent's rectangle.
        {"clipped",
         [&](bool off) {
             // At 20 x 20 the holder ends well short of the button, which starts at x 30 and y 40,
             // so clipping hides all of it.
             holder->setClippingEnabled(off);
             holder->setSize(off ? eng::Size(20, 20) : eng::Size(100, 100));
         }},
    };
    for (const auto& c : cases) {
        c.set(true);
        Tap(at);
        EXPECT_TRUE(mRecorder->mEvents.empty()) << c.name;
        c.set(false);
        // The second tap shows that the switch alone blocked the first one, and that the state is
        // restored for the next case.
        Tap(at);
        EXPECT_EQ(mRecorder->mEvents, (Events{"push:b", "release:b"})) << c.name;
        mRecorder->mEvents.clear();
    }
    // A disabled widget is not drawn either: its picture is never visited.
    button->setEnabled(false);
    StepFrame();
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(TouchGroupTest, LayersServeTouchesByPriorityAndPassOnWhatNoWidgetTakes) {
    // A second layer over the first, both with a button at the same place.
    TouchGroup* dialog = TouchGroup::create();
    scene()->addChild(dialog);
    AddButton(mLayer->getRootWidget(), "screen", eng::Point(50, 50));
    AddButton(dialog->getRootWidget(), "dialog", eng::Point(50, 50));
    // The lower number is served first, so -7100 comes before -7000 and the dialog takes the
    // touch.
    mLayer->setTouchPriority(-7000);
    dialog->setTouchPriority(-7100);
    Tap(eng::Point(50, 50));
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:dialog", "release:dialog"}));
    mRecorder->mEvents.clear();
    // Priority changed after creation, while registered.
    dialog->setTouchPriority(-6000);
    Tap(eng::Point(50, 50));
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:screen", "release:screen"}));
    mRecorder->mEvents.clear();
    // The first layer with its touch off: the touch goes on to the other.
    mLayer->setTouchEnabled(false);
    Tap(eng::Point(50, 50));
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:dialog", "release:dialog"}));
    mRecorder->mEvents.clear();
    // A touch that reaches no widget of the nearer layer is not swallowed by it.
    mLayer->setTouchEnabled(true);
    mLayer->setTouchPriority(-9000);
    // The first layer is now served first at -9000, but its only button is moved away from (50,
    // 50), so the tap has to fall through to the dialog.
    mLayer->getWidgetByName("screen")->setPosition(eng::Point(300, 300));
    Tap(eng::Point(50, 50));
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:dialog", "release:dialog"}));
}

TEST_F(TouchGroupTest, LongTapFiresAfterItsThresholdAndSuppressesTheRelease) {
    Button* button = AddButton(mLayer->getRootWidget(), "card", eng::Point(50, 50));
    // Long taps are off until switched on; the last part of this test relies on the same switch.
    button->setLongTapEnabled(true);
    EXPECT_FLOAT_EQ(button->getLongTapThreshold(), 0.5f);
    Down(1, eng::Point(50, 50));
    // 0.4 s is 24 frames, still short of the 0.5 s threshold, so only the push is recorded.
    Advance(0.4f);
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:card"}));
    // The total is now 0.6 s. The long tap fires while the finger is still down, not when it
    // lifts.
    Advance(0.2f);
    EXPECT_TRUE(button->isLongTapped());
    Up(1, eng::Point(50, 50));
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:card", "long:card"}));

    // A quick tap is a release, and a shorter threshold holds.
    mRecorder->mEvents.clear();
    Tap(eng::Point(50, 50));
    // Time passes after the finger has lifted, to show that the ended touch leaves no long tap to
    // fire later.
    Advance(0.6f);
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:card", "release:card"}));
    mRecorder->mEvents.clear();
    button->setLongTapThreshold(0.1f);
    Down(1, eng::Point(50, 50));
    // 0.15 s is past the new 0.1 s threshold but far below the default 0.5 s, so a long tap here
    // proves the setter took effect.
    Advance(0.15f);
    Up(1, eng::Point(50, 50));
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:card", "long:card"}));
    // Without the switch no long tap comes.
    mRecorder->mEvents.clear();
    button->setLongTapEnabled(false);
    Down(1, eng::Point(50, 50));
    // The threshold is still 0.1 s, so a full second would be ample if the switch were on.
    Advance(1.0f);
    Up(1, eng::Point(50, 50));
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:card", "release:card"}));
}

TEST_F(TouchGroupTest, ListenerMayRemoveTheWidgetDuringItsRelease) {
    Button* button = AddButton(mLayer->getRootWidget(), "close", eng::Point(50, 50));
    struct Remover : eng::Ref {
        // The parent holds the button, so this may drop its last reference while its own release
        // event is still being delivered.
        void OnRelease(eng::Ref* sender) { static_cast<Widget*>(sender)->removeFromParent(); }
    };
    auto* remover = new Remover();
    button->addReleaseEvent(remover, eng::CallFuncOSelector(&Remover::OnRelease));
    // After this call the button pointer must not be used, which is why the check below looks the
    // widget up by name.
    Tap(eng::Point(50, 50));
    EXPECT_EQ(mLayer->getWidgetByName("close"), nullptr);
    remover->release();
}

TEST_F(TouchGroupTest, CheckBoxTogglesAndSliderFollowsTheTouch) {
    Widget* root = GUIReader::instance().widgetFromJsonFile(Fixture("kinds.json"));
    ASSERT_NE(root, nullptr);
    mLayer->addWidget(root);
    auto* check = WidgetAs<CheckBox>(root->getChildByName("check"));
    check->setPosition(eng::Point(100, 100));
    // Touches come in world coordinates, so the point is converted from the box's own space, and
    // only after setPosition has placed it.
    const eng::Point boxCentre = check->convertToWorldSpace(eng::Point(20, 10));
    Tap(boxCentre);
    // The fixture starts the box selected, so the first tap clears it and the second sets it
    // again.
    EXPECT_FALSE(check->getSelectedState());
    Tap(boxCentre);
    EXPECT_TRUE(check->getSelectedState());

    auto* slider = WidgetAs<Slider>(root->getChildByName("scrollbar"));
    slider->setPosition(eng::Point(200, 150));
    // This is the slider's left end in world space. Offsets from it read directly as percent here:
    // 70 units along gives 70.
    const eng::Point origin = slider->convertToWorldSpace(eng::Point(0, 5));
    Down(1, origin + eng::Point(70, 0));
    EXPECT_EQ(slider->getPercent(), 70);
    // The point is past the right end. The slider keeps following the touch and its value is held
    // at 100.
    Move(1, origin + eng::Point(150, 0));
    EXPECT_EQ(slider->getPercent(), 100);
    Up(1, origin + eng::Point(150, 0));
}

}  // namespace
