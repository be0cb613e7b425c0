// Layout files into widget trees: every kind's keys, pictures from files and atlas frames, percent
// placement, cloning, and broken layouts that still give the widgets they can.
#include "engine/ui/GUIReader.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIText.h"

namespace {

using namespace eng::ui;

class GUIReaderTest : public ui_test::UiSceneTest {};

TEST_F(GUIReaderTest, EveryKindIsBuiltWithItsKeys) {
    // Has to exist before the layout is read, or errors logged during loading would be missed. If
    // there are errors, the first line is printed with the failure.
    testing_support::LogCapture log;
    Widget* root = GUIReader::instance().widgetFromJsonFile(Fixture("kinds.json"));
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(log.HasErrors()) << (log.GetLines().empty() ? "" : log.GetLines()[0]);

    auto* panel = WidgetAs<Panel>(root);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getName(), "root");
    EXPECT_EQ(panel->getTag(), 1);
    EXPECT_EQ(panel->getSize(), eng::Size(400, 300));
    EXPECT_EQ(panel->getAnchorPoint(), eng::Point(0, 0));
    ASSERT_NE(panel->getColorRenderer(), nullptr);
    EXPECT_EQ(panel->getColorRenderer()->getColor(), eng::Color3B(10, 20, 30));
    EXPECT_EQ(panel->getColorRenderer()->getOpacity(), 128);
    // Counts direct children only; panel_deep lies one level further down and is not among them.
    EXPECT_EQ(panel->getWidgetChildren().size(), 11u);

    auto* button = WidgetAs<Button>(root->getChildByName("button_1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), 11);
    EXPECT_EQ(button->getPosition(), eng::Point(50, 40));
    EXPECT_EQ(button->getSize(), eng::Size(40, 20));  // the picture's size
    EXPECT_EQ(button->getNormalSource().path, mDir.File("btn_n.png"));
    EXPECT_EQ(button->getPressedSource().path, mDir.File("btn_p.png"));
    EXPECT_TRUE(button->getDisabledSource().path.empty());
    EXPECT_EQ(button->getTitleText(), "OK");
    EXPECT_TRUE(button->isTouchEnabled());

    // Found by tag where the button above was found by name, so both lookups are covered.
    auto* framed = WidgetAs<Button>(root->findChildByTag(12));
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->getName(), "button_frame");
    EXPECT_EQ(framed->getNormalSource().type, TextureResType::Plist);
    // Both pictures are parts of one atlas: the pressed frame starts at x = 8 and is only 6 high.
    // The button's size follows the normal frame, 8 x 8.
    EXPECT_EQ(framed->getNormalRenderer()->getTextureRect(), eng::Rect(0, 0, 8, 8));
    EXPECT_EQ(framed->getPressedRenderer()->getTextureRect(), eng::Rect(8, 0, 8, 6));
    EXPECT_EQ(framed->getSize(), eng::Size(8, 8));
    EXPECT_EQ(framed->getAnchorPoint(), eng::Point(0, 0));

    auto* image = WidgetAs<ImageView>(root->getChildByName("image"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getSize(), eng::Size(64, 32));  // kept, not the picture's 40 x 20
    // Two scales are kept apart. The renderer is stretched by 64 / 40 = 1.6 to fill the widget's
    // fixed size, while the widget's own scale of 2 comes from the layout and applies on top of
    // that.
    EXPECT_FLOAT_EQ(image->getImageRenderer()->getScaleX(), 64.0f / 40.0f);
    EXPECT_FLOAT_EQ(image->getScaleX(), 2.0f);
    EXPECT_TRUE(image->isFlipX());
    EXPECT_TRUE(image->getImageRenderer()->isFlipX());
    EXPECT_EQ(image->getImageRenderer()->getOpacity(), 100);
    EXPECT_EQ(image->getImageRenderer()->getColor(), eng::Color3B(255, 0, 0));

    auto* title = WidgetAs<Label>(root->getChildByName("text_title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getStringValue(), "Title");
    EXPECT_FLOAT_EQ(title->getFontSize(), 12.0f);

    auto* order = WidgetAs<LabelBMFont>(root->getChildByName("text_order"));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->getStringValue(), "AB");
    ASSERT_NE(order->getLabelRenderer(), nullptr);
    EXPECT_EQ(order->getLabelRenderer()->getString(), "AB");
    // The widget has no size of its own here; it takes that of the rendered text, so the two must
    // agree.
    EXPECT_EQ(order->getSize(), order->getLabelRenderer()->getContentSize());

    auto* digits = WidgetAs<LabelAtlas>(root->getChildByName("digits"));
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getStringValue(), "12");
    EXPECT_EQ(digits->getSize(), eng::Size(8, 8));

    auto* field = WidgetAs<TextField>(root->getChildByName("text_edit"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getPlaceHolder(), "Name");
    EXPECT_EQ(field->getStringValue(), "abcd");  // cut to the maximum length
    EXPECT_FLOAT_EQ(field->getFontSize(), 18.0f);

    auto* check = WidgetAs<CheckBox>(root->getChildByName("check"));
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->getSelectedState());
    EXPECT_TRUE(check->getPictureRenderer(CheckBox::kCross)->isVisible());

    auto* slider = WidgetAs<Slider>(root->getChildByName("scrollbar"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getPercent(), 30);
    // At 30 percent the ball stands 30 points along the bar, which makes the travel 100 points
    // long.
    EXPECT_EQ(slider->getBallPosition(), eng::Point(30, 5));

    auto* bar = WidgetAs<LoadingBar>(root->getChildByName("bar_exp"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 25);
    // Progress crops the picture instead of squeezing it: at 25 percent the texture rectangle is
    // 25 wide and keeps its full height of 10.
    EXPECT_EQ(bar->getBarRenderer()->getTextureRect(), eng::Rect(0, 0, 25, 10));

    Widget* inner = root->getChildByName("panel_inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->isVisible());
    EXPECT_EQ(inner->getZOrder(), 5);
    // The search by tag goes below the direct children. The position works out as 50 percent of 80
    // = 40 and 25 percent of 60 = 15.
    Widget* deep = root->findChildByTag(99);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->getName(), "panel_deep");
    EXPECT_EQ(deep->getPosition(), eng::Point(40, 15));  // percents of the parent's 80 x 60
    EXPECT_EQ(deep->getSize(), eng::Size(40, 60));
    // An unknown name gives null, so callers have to check the result before they use it.
    EXPECT_EQ(root->getChildByName("absent"), nullptr);
}

TEST_F(GUIReaderTest, CloneCopiesSettingsPicturesAndChildren) {
    Widget* root = GUIReader::instance().widgetFromJsonFile(Fixture("kinds.json"));
    ASSERT_NE(root, nullptr);
    Widget* copy = root->clone();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(WidgetAs<Panel>(copy), nullptr);
    EXPECT_EQ(copy->getWidgetChildren().size(), root->getWidgetChildren().size());
    auto* button = WidgetAs<Button>(copy->getChildByName("button_1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), 11);
    EXPECT_EQ(button->getPosition(), eng::Point(50, 40));
    EXPECT_EQ(button->getTitleText(), "OK");
    // Compares texture pointers: the clone shares the picture with the original rather than
    // holding a second one.
    EXPECT_EQ(button->getNormalRenderer()->getTexture(),
              WidgetAs<Button>(root->getChildByName("button_1"))->getNormalRenderer()->getTexture());
    auto* image = WidgetAs<ImageView>(copy->getChildByName("image"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getSize(), eng::Size(64, 32));
    EXPECT_EQ(image->getImageRenderer()->getOpacity(), 100);
    Widget* deep = copy->findChildByTag(99);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->getSize(), eng::Size(40, 60));
    EXPECT_EQ(WidgetAs<Slider>(copy->getChildByName("scrollbar"))->getPercent(), 30);
    // The copy is its own tree.
    button->setName("changed");
    // Renaming the copy's button must leave the original findable under its old name; if the two
    // trees shared children, this lookup would fail.
    EXPECT_NE(root->getChildByName("button_1"), nullptr);
}

TEST_F(GUIReaderTest, ColourStaysOnTheWidgetUnlessCascadingAndChildrenSwapPlaces) {
    Widget* root = GUIReader::instance().widgetFromJsonFile(Fixture("kinds.json"));
    ASSERT_NE(root, nullptr);
    Widget* image = root->getChildByName("image");
    root->setOpacity(50);
    root->setColor(eng::Color3B(0, 0, 255));
    // Cascading is off at first, so the child still shows the opacity and colour from its own
    // layout entry, not those just set on the root.
    EXPECT_EQ(image->getDisplayedOpacity(), 100);
    EXPECT_EQ(image->getDisplayedColor(), eng::Color3B(255, 0, 0));
    root->setCascadeOpacityEnabled(true);
    // 51 is exactly a fifth of 255, so the child's 100 becomes a whole 20 and rounding plays no
    // part; 50 would give 19.6.
    root->setOpacity(51);
    EXPECT_EQ(image->getDisplayedOpacity(), 20);  // 100 x 51 / 255

    // Both pointers are taken before the swap, because afterwards the same indexes name the other
    // widget.
    Widget* first = root->getWidgetChildren()[0];
    Widget* second = root->getWidgetChildren()[1];
    root->swapChildren(first, second);
    EXPECT_EQ(root->getWidgetChildren()[0], second);
    EXPECT_EQ(root->getWidgetChildren()[1], first);
    // Capture starts after the valid swap, so the error checked below can only come from the
    // refused one.
    testing_support::LogCapture log;
    root->swapChildren(first, root->findChildByTag(99));  // not a direct child
    EXPECT_TRUE(log.HasErrors());
}

TEST_F(GUIReaderTest, BrokenLayoutGivesTheWidgetsItCouldBuild) {
    testing_support::LogCapture log;
    Widget* root = GUIReader::instance().widgetFromJsonFile(Fixture("broken.json"));
    ASSERT_NE(root, nullptr);
    // Each fault must be named in the log, by its key, class or file, so that whoever edits the
    // layout can find it.
    EXPECT_TRUE(log.Contains("'width'"));
    EXPECT_TRUE(log.Contains("Gadget"));
    EXPECT_TRUE(log.Contains("none.png"));
    EXPECT_TRUE(log.Contains("nope.png"));
    // A lower bound, so that extra messages do not break the test. The count belongs to the latest
    // read, so it is checked before another layout is loaded.
    EXPECT_GE(GUIReader::instance().getLastErrorCount(), 6);
    // The unusable width falls back to 0 while the valid height of 100 is kept: one bad key does
    // not spoil its neighbours.
    EXPECT_EQ(root->getSize(), eng::Size(0, 100));
    Widget* missing = root->getChildByName("button_missing");
    ASSERT_NE(missing, nullptr);
    // The button exists without its picture, so code that uses a renderer's texture has to allow
    // for null.
    EXPECT_EQ(WidgetAs<Button>(missing)->getNormalRenderer()->getTexture(), nullptr);
    // The unknown kind keeps its place and its children.
    Widget* odd = root->getChildByName("odd");
    ASSERT_NE(odd, nullptr);
    // A class name the reader does not know gives a plain Widget, which is enough to carry the
    // children below it.
    EXPECT_TRUE(odd->isKind(WidgetKind::Widget));
    EXPECT_NE(odd->getChildByName("kept"), nullptr);
    EXPECT_NE(root->getChildByName("frame_missing"), nullptr);
    EXPECT_EQ(root->getWidgetChildren().size(), 4u);
}

TEST_F(GUIReaderTest, UnreadableLayoutsGiveNull) {
    // The rows fail at successive stages: nothing to parse, JSON that breaks off, a valid array
    // where an object is needed, an object without the tree, and a tree of the wrong type.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"empty", ""},
        {"malformed", "{\"widgetTree\": {"},
        {"not an object", "[1, 2]"},
        {"no tree", "{\"textures\": []}"},
        {"tree not an object", "{\"widgetTree\": 3}"},
    };
    for (const auto& c : cases) {
        WriteText("bad.json", c.text);
        // A new capture for each row, so an error logged by an earlier row cannot satisfy the
        // check for this one.
        testing_support::LogCapture log;
        EXPECT_EQ(GUIReader::instance().widgetFromJsonFile(mDir.File("bad.json")), nullptr) << c.name;
        EXPECT_TRUE(log.HasErrors()) << c.name;
    }
    testing_support::LogCapture log;
    // A file that does not exist ends the same way as an unreadable one: null and a logged error.
    EXPECT_EQ(GUIReader::instance().widgetFromJsonFile(mDir.File("absent.json")), nullptr);
    EXPECT_TRUE(log.HasErrors());
}

TEST_F(GUIReaderTest, MissingAtlasIsLoggedAndFramesFromItAreEmpty) {
    // The texture list holds a file that does not exist and a number where a name belongs. Neither
    // stops the reader from building the widget tree.
    WriteText(
        "atlas.json",
        "{\"textures\": [\"gone.plist\", 5], \"widgetTree\": {\"classname\": \"ImageView\", \"options\": "
        "{\"name\": \"i\", \"fileNameData\": {\"resourceType\": 1, \"path\": \"a.png\"}}}}");
    testing_support::LogCapture log;
    Widget* root = GUIReader::instance().widgetFromJsonFile(mDir.File("atlas.json"));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.Contains("gone.plist"));
    // The frame's atlas never loaded, so the image is built with no texture instead of being
    // dropped.
    EXPECT_EQ(WidgetAs<ImageView>(root)->getImageRenderer()->getTexture(), nullptr);
}

}  // namespace
