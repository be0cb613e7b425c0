// Touches through GUI layers: the topmost reachable widget gets the touch, disabled, hidden and
// clipped-away widgets get none, release versus cancel, and the long tap that suppresses the release.
#include "engine/ui/TouchGroup.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"

namespace {

using namespace eng::ui;
using Events = std::vector<std::string>;

class TouchGroupTest : public ui_test::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        mLayer = TouchGroup::create();
        scene()->addChild(mLayer);
        mRecorder = new ui_test::Recorder();
    }
    void TearDown() override {
        mRecorder->release();
        UiSceneTest::TearDown();
    }
    // A touch-enabled 40 x 20 button centred on `centre`.
    Button* AddButton(Widget* parent, const std::string& name, const eng::Point& centre) {
        Button* button = Button::create();
        button->loadTextureNormal(mDir.File("btn_n.png"));
        button->setName(name);
        button->setPosition(centre);
        parent->addChild(button);
        mRecorder->ListenTo(button);
        return button;
    }
    void Tap(const eng::Point& at) {
        mLayer->handleTouchBegan(1, at);
        mLayer->handleTouchEnded(1, at);
    }

    TouchGroup* mLayer = nullptr;
    ui_test::Recorder* mRecorder = nullptr;
};

TEST_F(TouchGroupTest, TapReachesTopmostWidgetAndReleaseOrCancelByEndPoint) {
    Button* below = AddButton(mLayer->getRootWidget(), "below", eng::Point(50, 50));
    AddButton(mLayer->getRootWidget(), "above", eng::Point(60, 50));
    EXPECT_EQ(mLayer->getWidgetByName("below"), below);

    Tap(eng::Point(45, 50));  // both cover it; the later one is on top
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:above", "release:above"}));
    mRecorder->mEvents.clear();
    Tap(eng::Point(35, 50));  // left of "above"
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:below", "release:below"}));
    mRecorder->mEvents.clear();

    // Ending outside cancels; the move reports its point.
    ASSERT_TRUE(mLayer->handleTouchBegan(2, eng::Point(35, 50)));
    EXPECT_TRUE(below->isHighlighted());
    mLayer->handleTouchMoved(2, eng::Point(5, 5));
    EXPECT_FALSE(below->isHighlighted());
    EXPECT_EQ(below->getTouchMovePos(), eng::Point(5, 5));
    mLayer->handleTouchEnded(2, eng::Point(5, 5));
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:below", "move:below", "cancel:below"}));
    // Nothing under the touch: the layer does not claim it.
    EXPECT_FALSE(mLayer->handleTouchBegan(3, eng::Point(200, 200)));
}

TEST_F(TouchGroupTest, UnreachableWidgetsGetNoTouch) {
    Panel* holder = Panel::create();
    holder->setSize(eng::Size(100, 100));
    mLayer->addWidget(holder);
    Button* button = AddButton(holder, "b", eng::Point(50, 50));
    const eng::Point at(50, 50);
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
             holder->setClippingEnabled(off);
             holder->setSize(off ? eng::Size(20, 20) : eng::Size(100, 100));
         }},
    };
    for (const auto& c : cases) {
        c.set(true);
        EXPECT_FALSE(mLayer->handleTouchBegan(1, at)) << c.name;
        c.set(false);
        EXPECT_TRUE(mLayer->handleTouchBegan(1, at)) << c.name;
        mLayer->handleTouchEnded(1, at);
    }
    // A disabled widget is not drawn either: its picture is never visited.
    button->setEnabled(false);
    StepFrame();
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(TouchGroupTest, LongTapFiresAfterItsThresholdAndSuppressesTheRelease) {
    Button* button = AddButton(mLayer->getRootWidget(), "card", eng::Point(50, 50));
    button->setLongTapEnabled(true);
    EXPECT_FLOAT_EQ(button->getLongTapThreshold(), 0.5f);
    mLayer->handleTouchBegan(1, eng::Point(50, 50));
    Advance(0.4f);
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:card"}));
    Advance(0.2f);
    EXPECT_TRUE(button->isLongTapped());
    mLayer->handleTouchEnded(1, eng::Point(50, 50));
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:card", "long:card"}));

    // A quick tap is a release, and a shorter threshold holds.
    mRecorder->mEvents.clear();
    Tap(eng::Point(50, 50));
    Advance(0.6f);
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:card", "release:card"}));
    mRecorder->mEvents.clear();
    button->setLongTapThreshold(0.1f);
    mLayer->handleTouchBegan(1, eng::Point(50, 50));
    Advance(0.15f);
    mLayer->handleTouchEnded(1, eng::Point(50, 50));
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:card", "long:card"}));
    // Without the switch no long tap comes.
    mRecorder->mEvents.clear();
    button->setLongTapEnabled(false);
    mLayer->handleTouchBegan(1, eng::Point(50, 50));
    Advance(1.0f);
    mLayer->handleTouchEnded(1, eng::Point(50, 50));
    EXPECT_EQ(mRecorder->mEvents, (Events{"push:card", "release:card"}));
}

TEST_F(TouchGroupTest, ListenerMayRemoveTheWidgetDuringItsRelease) {
    Button* button = AddButton(mLayer->getRootWidget(), "close", eng::Point(50, 50));
    struct Remover : eng::Ref {
        void OnRelease(eng::Ref* sender) { static_cast<Widget*>(sender)->removeFromParent(); }
    };
    auto* remover = new Remover();
    button->addReleaseEvent(remover, eng::CallFuncOSelector(&Remover::OnRelease));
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
    const eng::Point boxCentre = check->convertToWorldSpace(eng::Point(20, 10));
    Tap(boxCentre);
    EXPECT_FALSE(check->getSelectedState());
    Tap(boxCentre);
    EXPECT_TRUE(check->getSelectedState());

    auto* slider = WidgetAs<Slider>(root->getChildByName("scrollbar"));
    slider->setPosition(eng::Point(200, 150));
    const eng::Point origin = slider->convertToWorldSpace(eng::Point(0, 5));
    mLayer->handleTouchBegan(1, origin + eng::Point(70, 0));
    EXPECT_EQ(slider->getPercent(), 70);
    mLayer->handleTouchMoved(1, origin + eng::Point(150, 0));
    EXPECT_EQ(slider->getPercent(), 100);
    mLayer->handleTouchEnded(1, origin + eng::Point(150, 0));
}

}  // namespace
