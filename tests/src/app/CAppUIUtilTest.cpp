/*
 * Checks the widget helpers of CAppUIUtil and the panel motions of CWidgetBase on a small tree
 * built in code. Many helpers come in two forms, one taking a widget and one taking the layer and
 * a name to look up, and the text setters report failure by returning false. The fixture builds
 * the tree anew for each test, so tests can change flags freely. The last test drives a panel with
 * explicit Update steps, so its timing does not depend on a clock.
 */
#include "app/CAppUIUtil.h"

#include <gtest/gtest.h>

#include <string>

#include "app/CWidgetBase.h"
#include "engine/action/ActionInstant.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIText.h"
#include "support/SceneTestFixture.h"

namespace {

using eng::ui::Button;
using eng::ui::Widget;

// root panel { button "b1" { label "cap" { label "deep" } }, hidden button "b2" { button "inner" },
// text field "edit", label "plain" }, built in code so that no pictures or fonts are needed.
class WidgetSettersTest : public engine_testing::SceneTest {
protected:
    // The base set-up has to run first, since the layer is added to the scene it provides.
    void SetUp() override {
        SceneTest::SetUp();
        mLayer = eng::ui::TouchGroup::create();
        scene()->addChild(mLayer);
        mRoot = eng::ui::Panel::create();
        mRoot->setName("root");
        mLayer->addWidget(mRoot);
        mB1 = Add<Button>(mRoot, "b1");
        mCaption = Add<eng::ui::LabelBMFont>(mB1, "cap");
        mDeep = Add<eng::ui::LabelBMFont>(mCaption, "deep");
        mB2 = Add<Button>(mRoot, "b2");
        mB2->setVisible(false);
        mInner = Add<Button>(mB2, "inner");
        mEdit = Add<eng::ui::TextField>(mRoot, "edit");
        mPlain = Add<eng::ui::Label>(mRoot, "plain");
    }
    // The parent keeps the new widget alive; the pointers stored in the fixture are only borrowed
    // and stay good while the tree stands.
    template <class T>
    T* Add(Widget* parent, const char* name) {
        T* widget = T::create();
        widget->setName(name);
        parent->addChild(widget);
        return widget;
    }

    eng::ui::TouchGroup* mLayer = nullptr;
    eng::ui::Panel* mRoot = nullptr;
    Button* mB1 = nullptr;
    eng::ui::LabelBMFont* mCaption = nullptr;
    eng::ui::LabelBMFont* mDeep = nullptr;
    Button* mB2 = nullptr;
    Button* mInner = nullptr;
    eng::ui::TextField* mEdit = nullptr;
    eng::ui::Label* mPlain = nullptr;
};

TEST_F(WidgetSettersTest, TextsNumbersAndLevels) {
    EXPECT_TRUE(CAppUIUtil::SetText(mLayer, "b1", "go"));
    EXPECT_EQ(mB1->getTitleText(), "go");
    EXPECT_TRUE(CAppUIUtil::SetText(mPlain, "x", 5));
    EXPECT_EQ(mPlain->getStringValue(), "x5");
    // The value does not fit a signed 32-bit number: 4000000000 - 4294967296 = -294967296.
    EXPECT_TRUE(CAppUIUtil::SetText(mLayer, "cap", "n", 4000000000u));  // formatted as signed
    EXPECT_EQ(mCaption->getStringValue(), "n-294967296");
    // A text field is found but is not a kind SetText writes to, so it fails just as a missing
    // name does.
    EXPECT_FALSE(CAppUIUtil::SetText(mEdit, "no"));
    EXPECT_FALSE(CAppUIUtil::SetText(mLayer, "missing", "no"));
    // The cast selects the overload that takes a widget.
    EXPECT_FALSE(CAppUIUtil::SetText(static_cast<Widget*>(nullptr), "no"));
    EXPECT_FALSE(CAppUIUtil::SetText(mPlain, nullptr));

    // The maximum passed below is 10. From there on the given text replaces the number, even for
    // 11 and whatever the prefix flag says; below it the flag decides between "Lv.9" and "9".
    const struct {
        unsigned level;
        bool prefix;
        const char* shown;
    } cases[] = {{10, true, "MAX"}, {11, true, "MAX"}, {9, true, "Lv.9"}, {9, false, "9"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(CAppUIUtil::SetLevelText(mPlain, "MAX", c.level, 10, c.prefix));
        EXPECT_EQ(mPlain->getStringValue(), c.shown) << c.level;
    }
}

TEST_F(WidgetSettersTest, BrightnessPaletteAndVisibility) {
    CAppUIUtil::SetButtonBright(mB1, false);
    // The button's own bright flag changes and its direct children are tinted grey along with it;
    // brightening restores them to white.
    EXPECT_FALSE(mB1->isBright());
    EXPECT_EQ(mCaption->getColor(), eng::Color3B(204, 204, 204));
    EXPECT_EQ(mDeep->getColor(), eng::Color3B(255, 255, 255));  // only direct children
    CAppUIUtil::SetButtonBright(mB1, true);
    EXPECT_EQ(mCaption->getColor(), eng::Color3B(255, 255, 255));
    CAppUIUtil::SetWidgetColor(mPlain, CAppUIUtil::kColorGold);
    EXPECT_EQ(mPlain->getColor(), eng::Color3B(233, 189, 47));
    // Despite its name this helper switches the enabled flag and leaves the visible flag as it
    // was.
    CAppUIUtil::SetVisible(mLayer, "plain", false);
    EXPECT_FALSE(mPlain->isEnabled());
    EXPECT_TRUE(mPlain->isVisible());
}

TEST_F(WidgetSettersTest, TouchWalks) {
    // The flags are cleared first so that those found set afterwards come from the walk.
    for (Widget* w : std::initializer_list<Widget*>{mB1, mB2, mInner}) w->setTouchEnabled(false);
    CAppUIUtil::TouchEnableAllChildren(mRoot, true);
    EXPECT_TRUE(mB1->isTouchEnabled());
    EXPECT_FALSE(mB2->isTouchEnabled());     // hidden: skipped
    EXPECT_TRUE(mInner->isTouchEnabled());   // but its children are still walked
    EXPECT_FALSE(mPlain->isTouchEnabled());  // not a button

    // This variant does not skip hidden widgets' branches either. "b2" was already off, so the
    // change shows on "inner", which the walk above had enabled.
    CAppUIUtil::TouchEnableAllChildren2(mB2, false);
    EXPECT_FALSE(mB2->isTouchEnabled());
    EXPECT_FALSE(mInner->isTouchEnabled());
    // The overload for a layer reaches labels as well as buttons, at any depth, and enables the
    // layer itself.
    CAppUIUtil::TouchEnableAllChildren(*mLayer, true);
    EXPECT_TRUE(mPlain->isTouchEnabled());
    EXPECT_TRUE(mDeep->isTouchEnabled());
    EXPECT_FALSE(mLayer->getRootWidget()->isTouchEnabled());  // the root widget is left alone
    EXPECT_TRUE(mLayer->isTouchEnabled());
}

class Target : public eng::Ref {
public:
    void OnTap(eng::Ref* sender) { mSender = sender; }
    eng::Ref* mSender = nullptr;
};

TEST_F(WidgetSettersTest, TapHandlers) {
    // The result tells whether the named widget exists and can take a tap handler: a text field
    // cannot, a label can.
    EXPECT_FALSE(CAppUIUtil::SetReleaseDelegate(mLayer, "edit", eng::CallFuncOSelector(&Target::OnTap)));
    EXPECT_FALSE(CAppUIUtil::SetReleaseDelegate(mLayer, "missing", eng::CallFuncOSelector(&Target::OnTap)));
    EXPECT_TRUE(CAppUIUtil::SetReleaseDelegate(mLayer, "plain", eng::CallFuncOSelector(&Target::OnTap)));

    Target target;
    Button* buttons[3] = {};
    const char* names[3] = {"b1", "missing", "inner"};
    mB1->setTouchEnabled(false);
    // Results are stored at the index of their name. A missing name leaves its slot null and does
    // not stop the ones after it, and touch is enabled on the buttons found, which is why "b1" was
    // turned off beforehand.
    CAppUIUtil::SetButtonsInitialize(buttons, names, 3, mRoot, &target,
                                     eng::CallFuncOSelector(&Target::OnTap));
    EXPECT_EQ(buttons[0], mB1);
    EXPECT_EQ(buttons[1], nullptr);
    EXPECT_EQ(buttons[2], mInner);
    EXPECT_TRUE(mB1->isTouchEnabled());
}

TEST_F(WidgetSettersTest, PanelBaseSlidesAndShakes) {
    mRoot->setPosition(10, 20);
    auto* panel = eng::MakeAutoreleased<CWidgetBase>();
    // Binding records the panel's current position as its home, so the position has to be set
    // before this call.
    panel->Initialize(mLayer, "root");
    ASSERT_EQ(panel->GetWidget(), mRoot);
    EXPECT_EQ(panel->GetHomePosition(), eng::Point(10, 20));
    int done = 0;
    // The steps of 0.25 add up exactly in binary, so the second lands precisely on 0.5. The move
    // ends only once the time is exceeded; the third step then sets the end position and runs the
    // callback once.
    panel->MoveTo(0.5f, {0, 0}, {100, 0}, eng::CallFunc::create([&done] { ++done; }));
    EXPECT_TRUE(panel->IsBusy());
    panel->Update(0.25f);
    EXPECT_TRUE(panel->IsBusyAnim());
    panel->Update(0.25f);  // reaches the time but is over only after it
    EXPECT_TRUE(panel->IsBusy());
    EXPECT_EQ(done, 0);
    panel->Update(0.25f);
    EXPECT_FALSE(panel->IsBusy());
    EXPECT_EQ(mRoot->getPosition(), eng::Point(100, 0));
    EXPECT_EQ(done, 1);
    // Moved away by hand to show that a finished move no longer writes the position or repeats its
    // callback.
    mRoot->setPosition(7, 7);
    panel->Update(0.25f);  // nothing more
    EXPECT_EQ(mRoot->getPosition(), eng::Point(7, 7));
    EXPECT_EQ(done, 1);

    panel->ShakeTo(0.3f, 5.0f);
    EXPECT_TRUE(panel->IsBusyShake());
    // Three steps of 0.1 come to about 0.3, where rounding could fall on either side; the fourth
    // is clearly past the end. The panel returns to its home, not to (7, 7) where the shake began.
    for (int i = 0; i < 3; ++i) panel->Update(0.1f);
    panel->Update(0.1f);
    EXPECT_FALSE(panel->IsBusy());
    EXPECT_EQ(mRoot->getPosition(), eng::Point(10, 20));  // home, whatever the last swing was

    EXPECT_TRUE(panel->SetWidgetText("plain", "hi"));
    EXPECT_EQ(mPlain->getStringValue(), "hi");
    EXPECT_FALSE(panel->SetWidgetText("edit", "hi"));

    auto* unbound = eng::MakeAutoreleased<CWidgetBase>();
    unbound->Initialize(mLayer, "b1");  // not a panel: logged, stays unbound
    EXPECT_EQ(unbound->GetWidget(), nullptr);
    // Calls on an unbound panel have to be harmless: Show has no widget to act on, and setting a
    // text returns false.
    unbound->Show(false);
    EXPECT_FALSE(unbound->SetWidgetText("plain", "x"));
}

}  // namespace
