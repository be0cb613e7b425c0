// Menus: a tap released on an item activates it once, a touch that slides off activates nothing, and
// hidden or disabled items and menus under a hidden parent take no touch.
#include "engine/scene/Menu.h"

#include <gtest/gtest.h>

#include "engine/input/TouchDispatcher.h"
#include "engine/render/LabelTTF.h"
#include "engine/scene/MenuItem.h"
#include "support/SceneTestFixture.h"

namespace {

class CTarget : public eng::Ref {
public:
    void OnItem(eng::Ref* sender) {
        ++taps;
        last = sender;
    }
    int taps = 0;
    eng::Ref* last = nullptr;
};

class MenuTest : public engine_testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        mMenu = eng::Menu::create();
        mItem = eng::MenuItem::create(&mTarget, static_cast<eng::SEL_CallFuncO>(&CTarget::OnItem));
        mItem->setContentSize(eng::Size(100, 40));
        mItem->setPosition(eng::Point(200, 300));  // covers 150..250 x 280..320
        mMenu->addChild(mItem);
        scene()->addChild(mMenu);
        // A frame passes with the menu in the scene before the first tap is sent.
        StepFrames(1);
    }
    void TearDown() override {
        // The dispatcher is shared by the whole process, so it is cleared before the scene goes
        // and no touch carries over into the next test.
        eng::TouchDispatcher::instance().reset();
        SceneTest::TearDown();
    }
    // One finger with id 1 goes down, moves and lifts at the same end point. No frame is stepped
    // between, so the menu must react within these calls.
    static void Tap(const eng::Point& from, const eng::Point& to) {
        eng::TouchDispatcher::instance().touchBegan(1, from);
        eng::TouchDispatcher::instance().touchMoved(1, to);
        eng::TouchDispatcher::instance().touchEnded(1, to);
    }

    // A member rather than a heap object: it outlives TearDown, and so the item that points to it.
    CTarget mTarget;
    eng::Menu* mMenu = nullptr;
    eng::MenuItem* mItem = nullptr;
};

TEST_F(MenuTest, AReleaseOnTheItemActivatesItAndSlidingOffDoesNot) {
    // Both points lie inside the item though 80 units apart, so movement alone does not cancel a
    // tap.
    Tap(eng::Point(160, 290), eng::Point(240, 310));
    EXPECT_EQ(mTarget.taps, 1);
    EXPECT_EQ(mTarget.last, mItem);
    Tap(eng::Point(200, 300), eng::Point(400, 300));
    Tap(eng::Point(100, 300), eng::Point(200, 300));  // began outside every item: not claimed
    EXPECT_EQ(mTarget.taps, 1);
}

TEST_F(MenuTest, HiddenOrDisabledItemsAndHiddenParentsTakeNoTouch) {
    // One switch is off at a time and is restored before the next, so each must block the tap by
    // itself.
    mItem->setEnabled(false);
    Tap(eng::Point(200, 300), eng::Point(200, 300));
    mItem->setEnabled(true);
    mItem->setVisible(false);
    Tap(eng::Point(200, 300), eng::Point(200, 300));
    mItem->setVisible(true);
    scene()->setVisible(false);
    Tap(eng::Point(200, 300), eng::Point(200, 300));
    scene()->setVisible(true);
    mMenu->setEnabled(false);
    Tap(eng::Point(200, 300), eng::Point(200, 300));
    EXPECT_EQ(mTarget.taps, 0);
    mMenu->setEnabled(true);
    // With everything switched on again the same tap counts, which shows that the zero above came
    // from the switches and not from a missed position.
    Tap(eng::Point(200, 300), eng::Point(200, 300));
    EXPECT_EQ(mTarget.taps, 1);
}

TEST_F(MenuTest, ALabelItemTakesItsLabelsSize) {
    eng::LabelTTF* label = eng::LabelTTF::create("Hello", "", 24);
    eng::MenuItemLabel* item = eng::MenuItemLabel::create(label, &mTarget, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
    EXPECT_GT(item->getContentSize().width, 0.0f);
    item->activate();  // no handler: nothing
    EXPECT_EQ(mTarget.taps, 0);
    // A missing label gives no item at all, whereas a missing handler is allowed.
    EXPECT_EQ(eng::MenuItemLabel::create(nullptr, &mTarget, nullptr), nullptr);
}

}  // namespace
