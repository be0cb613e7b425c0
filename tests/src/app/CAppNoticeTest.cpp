// The notice markup: lines and runs, tags and colours, blinking, pictures (plain names only), links
// (web addresses only) and their tap, and the hand-over to a scroll view.
#include "app/CAppNotice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CSceneManager.h"
#include "app/CStable.h"
#include "engine/base/Array.h"
#include "engine/render/ShaderCache.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "support/SceneTestFixture.h"
#include "support/TestSupport.h"

namespace {

using eng::ui::Widget;

// Each test builds a notice through Make and then reads its panels with Panel, Labels and Texts.
// The fixture holds only a plain pointer to the notice, so these helpers must be called before a
// frame is stepped, unless the test has taken hold of what it needs by then.
class NoticeTest : public engine_testing::SceneTest {
protected:
    // Frames draw the labels, which builds the shared programs.
    void TearDown() override {
        // The order matters: the scene goes first, then the drain lets go of objects still waiting
        // in the pool, and only then are the shared programs purged, when the labels of the test
        // no longer need them.
        SceneTest::TearDown();
        eng::AutoreleasePool::current().drain();
        eng::ShaderCache::instance().purge();
    }
    // Keeps the renderer past the frame so its panels can be read.
    CAppNotice* Make(const std::string& text) {
        mNotice = CAppNotice::create(text);
        return mNotice;
    }
    // The cast is unchecked and the index is passed straight on, so line must be below the panel
    // count.
    CNoticePanel* Panel(size_t line) const {
        return static_cast<CNoticePanel*>(mNotice->getPanels()->objectAtIndex(line));
    }
    // Keeps the child order, which the tests read as left to right and, for a blinking run, as
    // bottom to top. The cast drops children of other types, such as pictures.
    std::vector<CNoticeLabel*> Labels(size_t line) const {
        std::vector<CNoticeLabel*> labels;
        for (Widget* child : Panel(line)->getWidgetChildren()) {
            if (auto* label = dynamic_cast<CNoticeLabel*>(child)) labels.push_back(label);
        }
        return labels;
    }
    // The angle brackets make the cut between runs visible: "Hi " followed by "red" gives "<Hi
    // ><red>", while one joined label would give "<Hi red>". A line without labels gives an empty
    // string.
    std::string Texts(size_t line) const {
        std::string texts;
        for (CNoticeLabel* label : Labels(line)) texts += "<" + label->getStringValue() + ">";
        return texts;
    }

    CAppNotice* mNotice = nullptr;
};

// A break closes the line before it and does not open one after it. So "A[BR]B[BR]" has two lines,
// not three, and "[BR][BR]" has two empty ones, while a leading break leaves an empty first line.
TEST_F(NoticeTest, LinesSplitAtLineBreaks) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"Hello", {"<Hello>"}},
        {"A[BR]B[BR]", {"<A>", "<B>"}},
        {"[BR]A", {"", "<A>"}},
        {"[BR][BR]", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Make(c.text);
        // Must be fatal, because the loop below asks for a panel for each expected line.
        ASSERT_EQ(mNotice->getPanels()->count(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(Texts(i), c.lines[i]);
    }
    // An empty line still has a panel, so later lines keep their index, but that panel has no
    // size.
    Make("[BR]A");
    EXPECT_EQ(Panel(0)->getSize(), eng::Size(0, 0));
}

// Each case is a single line, so its runs all land in panel 0. Where a tag is unknown, misplaced
// or unclosed, its own characters must turn up in the expected runs.
TEST_F(NoticeTest, RunsTagsAndColours) {
    struct Case {
        const char* text;
        const char* runs;
        bool center;
        eng::Color3B last;  // colour of the last label
    };
    const eng::Color3B white(255, 255, 255);
    // Colour parts are cut to a byte, so 300 becomes 300 - 256 = 44, and a space before the number
    // is skipped. With two parts instead of three only the first one counts: (1,2) gives red 1 and
    // leaves green and blue at 0.
    const Case cases[] = {
        {"Hi [/COLOR(255,0,0)]red[/END]!", "<Hi ><red><!>", false, white},
        {"[/COLOR(0,128,255)]x[/END]", "<x>", false, eng::Color3B(0, 128, 255)},
        {"[/COLOR( 300,0,0)]x[/END]", "<x>", false, eng::Color3B(44, 0, 0)},
        {"[/COLOR(1,2)]x[/END]", "<x>", false, eng::Color3B(1, 0, 0)},
        {"[/CENTER]Title", "<Title>", true, white},
        // Only a line prefix centres; elsewhere the tag is text and nothing of the line is lost.
        {"Big [/CENTER]news", "<Big ><[/CENTER]news>", false, white},
        {"[/BOLD]x[/END]", "<[/BOLD]x[/END]>", false, white},
        // No end tag: the rest of the line is shown as it is.
        {"a[/COLOR(9,9,9)]b", "<a><[/COLOR(9,9,9)]b>", false, white},
        // A "]" inside the run leaves the rest of it as text.
        {"[/COLOR(1,2,3)]a]b[/END]", "<a]b[/END]>", false, eng::Color3B(1, 2, 3)},
        {"[/COLOR(0,0,255)][/URL]http://x.example/[/END]", "<http://x.example/>", false,
         eng::Color3B(0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Make(c.text);
        ASSERT_EQ(mNotice->getPanels()->count(), 1u);
        EXPECT_EQ(Texts(0), c.runs);
        EXPECT_EQ(Panel(0)->mCenter, c.center);
        EXPECT_EQ(Labels(0).back()->getColor(), c.last);
    }
}

// A label's position is its middle, so each one sits half its width beyond the right end of the
// one before. Widths of 30 and 40 would give x 15 and 50 in a panel 70 wide.
TEST_F(NoticeTest, LabelsSitSideBySideInAPanelOfTheirSize) {
    Make("Hi [/COLOR(255,0,0)]red[/END]!");
    std::vector<CNoticeLabel*> labels = Labels(0);
    ASSERT_EQ(labels.size(), 3u);
    float right = 0.0f;
    float tallest = 0.0f;
    for (CNoticeLabel* label : labels) {
        EXPECT_FLOAT_EQ(label->getFontSize(), 25.0f);
        EXPECT_FALSE(label->isTouchEnabled());
        EXPECT_GT(label->getSize().width, 0.0f);
        EXPECT_FLOAT_EQ(label->getPositionX(), right + label->getSize().width * 0.5f);
        right += label->getSize().width;
        tallest = std::max(tallest, label->getSize().height);
    }
    EXPECT_EQ(Panel(0)->getSize(), eng::Size(right, tallest));
    // Needs a second loop, since the tallest height is known only after all labels have been
    // measured.
    for (CNoticeLabel* label : labels) EXPECT_FLOAT_EQ(label->getPositionY(), tallest * 0.5f);
}

// The copy comes first among the children and stands still at the same place, so the white label
// fades over black instead of over whatever lies behind the notice.
TEST_F(NoticeTest, FadingRunBlinksOverABlackCopy) {
    Make("[/FADE]Now[/END]");
    std::vector<CNoticeLabel*> labels = Labels(0);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->getColor(), eng::Color3B(0, 0, 0));
    EXPECT_EQ(labels[0]->numberOfRunningActions(), 0u);
    EXPECT_EQ(labels[1]->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(labels[0]->getPosition(), labels[1]->getPosition());
    // Actions advance only for nodes in the running scene. The scene also keeps the panel and its
    // labels alive over the coming frames.
    scene()->addChild(Panel(0));
    // The first frame only starts the action at time zero. Thirty more reach the dark middle of
    // the blink and another thirty its bright end.
    StepFrames(1);
    StepFrames(30);
    EXPECT_LE(labels[1]->getOpacity(), 10);
    StepFrames(30);
    EXPECT_GE(labels[1]->getOpacity(), 245);
    // One action still running after a full cycle shows that the blink repeats.
    EXPECT_EQ(labels[1]->numberOfRunningActions(), 1u);
}

// A name that is accepted is looked up below "notice/". One that could lead out of that directory,
// or is empty, adds no child and leaves the panel at size zero.
TEST_F(NoticeTest, PicturesComeFromPlainNamesUnderNoticeAndCentreTheirLine) {
    testing_support::LogCapture log;
    Make("[/IMAGE]a.png[/END]");
    std::vector<Widget*> children = Panel(0)->getWidgetChildren();
    ASSERT_EQ(children.size(), 1u);
    auto* image = eng::ui::WidgetAs<eng::ui::ImageView>(children[0]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getTextureSource().path, "notice/a.png");
    EXPECT_TRUE(Panel(0)->mCenter);
    // The refused names are a step to the parent directory, an absolute path, a backslash as
    // separator, and no name at all.
    for (const char* text : {"[/IMAGE]../sv.bin[/END]", "[/IMAGE]/etc/passwd[/END]", "[/IMAGE]a\\b.png[/END]",
                             "[/IMAGE][/END]"}) {
        SCOPED_TRACE(text);
        Make(text);
        EXPECT_TRUE(Panel(0)->getWidgetChildren().empty());
        EXPECT_EQ(Panel(0)->getSize(), eng::Size(0, 0));
    }
    EXPECT_TRUE(log.Contains("not a plain file name"));
}

// An address that is not accepted is still shown as text, but its label takes no touch.
TEST_F(NoticeTest, OnlyWebAddressesBecomeLinksAndATapPushesTheBrowserHandOff) {
    Make("[/URL]https://example.com/news[/END][BR][/URL]javascript:alert(1)[/END][BR][/URL]file:///x[/END]");
    ASSERT_EQ(Labels(0).size(), 1u);
    EXPECT_TRUE(Labels(0)[0]->isTouchEnabled());
    EXPECT_FALSE(Labels(1)[0]->isTouchEnabled());
    EXPECT_EQ(Texts(1), "<javascript:alert(1)>");
    EXPECT_FALSE(Labels(2)[0]->isTouchEnabled());

    CNoticeLabel* link = Labels(0)[0];
    // The notice's panels own the label, so without this the frame below would free it together
    // with them. The release at the end of the test pairs with it.
    link->retain();
    mNotice = nullptr;
    StepFrames(1);  // the renderer is gone; the label alone carries the tap

    auto* manager = new CSceneManager();
    CStable* stable = CStable::create();
    manager->Initialize(stable);
    testing_support::LogCapture log;
    // Calls the tap handler directly with the label as sender, so the test needs no touch input.
    CAppNotice::callbackToBrowser(link);
    // No sound files here: the engine reports the attempt to play the select sound.
    EXPECT_TRUE(log.Contains("Sound/se/SE_SELECT.mp3"));
    EXPECT_STREQ(manager->CurrentSceneName(), "browserofficial");
    manager->release();
    link->release();
}

// The four lines cover a centred one that fits, one that is too wide, an empty one and a plain
// one. Positions are left edges: in a view 100 wide, a centred panel of width 40 would start at 50
// - 20 = 30.
TEST_F(NoticeTest, ScrollViewGetsPanelsFittedAndCentred) {
    eng::ui::ScrollView* view = eng::ui::ScrollView::create();
    view->setSize(eng::Size(100, 200));
    Make("[/CENTER]Hi[BR]A very long line that is much wider than the view[BR][BR]left");
    mNotice->setToScrollView(view);
    std::vector<Widget*> children = view->getWidgetChildren();
    ASSERT_EQ(children.size(), 4u);
    const float hiWidth = Panel(0)->getSize().width;
    EXPECT_FLOAT_EQ(children[0]->getPositionX(), 50.0f - hiWidth * 0.5f);
    EXPECT_FLOAT_EQ(children[0]->getScaleX(), 1.0f);
    // A line that is too wide is shrunk to the view: a width of 250 would be scaled by 0.4 and
    // start at 0.
    EXPECT_FLOAT_EQ(children[1]->getScaleX() * Panel(1)->getSize().width, 100.0f);
    EXPECT_FLOAT_EQ(children[1]->getPositionX(), 0.0f);
    // The empty line has width 0 and must keep scale 1, not a quotient by its width.
    EXPECT_FLOAT_EQ(children[2]->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(children[3]->getPositionX(), 0.0f);

    eng::ui::ScrollView* empty = eng::ui::ScrollView::create();
    Make("");
    mNotice->setToScrollView(empty);
    // A null view is accepted and changes nothing.
    mNotice->setToScrollView(nullptr);
    EXPECT_TRUE(empty->getWidgetChildren().empty());
}

}  // namespace
