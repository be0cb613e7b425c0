/*
 * Runs small manifest texts through the layoutgen steps and checks what comes out of each. A text
 * is saved to a file and parsed by ReadManifest into a Layout, which a test either inspects
 * directly or hands on. CollectPictures and CollectPicturesUnder derive the pictures the layout
 * needs, while ToJson yields text that GUIReader builds into a widget tree. Refused manifests are
 * judged by the message left in the problem string.
 */
#include "layoutgen/Manifest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "support/TestSupport.h"

namespace {

// GoogleTest makes a new fixture object for each test, so tests do not share a directory. Within
// one test, repeated Read calls reuse the same file name, and opening the stream truncates what
// the previous call wrote.
class LayoutManifestTest : public ::testing::Test {
protected:
    bool Read(const std::string& text, layoutgen::Layout* layout, std::string* problem) {
        const std::string path = mDir.File("m.ui");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before ReadManifest opens it. A named stream would still be open then, perhaps
        // with the text unwritten in its buffer.
        std::ofstream(path) << text;
        return layoutgen::ReadManifest(path, layout, problem);
    }
    testing_support::TempDir mDir;
};

TEST_F(LayoutManifestTest, ExpandsIntoALayoutTheReaderBuilds) {
    testing_support::LogCapture log;  // the atlas and pictures are not there: the tree is what counts
    layoutgen::Layout layout;
    std::string problem;
    // The seven fields of a widget line are kind, name, parent, rectangle, anchor, picture or
    // text, and tag, with "-" where there is none. Quotes keep "two words" in a single field, so
    // the tag after it is still the seventh.
    ASSERT_TRUE(
        Read("# a dialog\ntextures pack.plist\n"
             "Panel root - 0,0,1136,640 0,0 - -\n"
             "Button button_1 root 568,170,180,64 0.5,0.5 @btn_1.png 7\n"
             "Label text_1 button_1 90,32,0,0 0.5,0.5 \"two words\" -\n"
             "ImageView image_icon root 10.5,20,96,96 0,1 icon/a.png -\n",
             &layout, &problem))
        << problem;
    layoutgen::PictureSet pictures;
    layoutgen::CollectPictures(layout, &pictures);
    // The leading "@" marks an atlas frame and is dropped from the key, while a plain path goes
    // into files. The width of 96 comes from the rectangle 10.5,20,96,96, as the picture itself is
    // absent.
    EXPECT_EQ(pictures.frames.count("btn_1.png"), 1u);
    EXPECT_EQ(pictures.files.at("icon/a.png").width, 96);

    const std::string json = layoutgen::ToJson(layout);
    eng::ui::Widget* root = eng::ui::GUIReader::instance().widgetFromJsonText(json, "");
    // ASSERT rather than EXPECT, since the lines below dereference the pointer. The JSON is
    // printed on failure to show what the reader turned down.
    ASSERT_NE(root, nullptr) << json;
    EXPECT_EQ(root->getName(), "root");
    auto* button = eng::ui::WidgetAs<eng::ui::Button>(root->getChildByName("button_1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), 7);
    EXPECT_EQ(button->getNormalSource().path, "btn_1.png");
    // Looked up on the button and not on root, which proves that the parent field nests widgets.
    auto* label = eng::ui::WidgetAs<eng::ui::Label>(button->getChildByName("text_1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStringValue(), "two words");
    eng::ui::Widget* image = root->getChildByName("image_icon");
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->getPositionX(), 10.5f);
    EXPECT_EQ(image->getAnchorPoint(), eng::Point(0, 1));
    // The test never releases the tree itself, so the pool is drained last, after the final use of
    // any widget pointer.
    eng::AutoreleasePool::current().drain();
}

TEST_F(LayoutManifestTest, ShipLayoutShortFormsAndOptions) {
    testing_support::LogCapture log;  // the pictures are not there: the tree is what counts
    layoutgen::Layout layout;
    std::string problem;
    // The short forms leave fields out. A piece gives its picture without ".png" and no anchor,
    // and comes out as a button anchored at 0.5,0.5; a point gives only a position and comes out
    // as a label. Options follow the fixed fields in each case.
    ASSERT_TRUE(
        Read("Panel top - 0,0,800,400 0,0 - -\n"
             "Widget root top 100,0,0,0 0,0 - -\n"
             "piece crab top 300,150,64,64 mn012_3 scale=0.5,2 flip=xy rotation=-30 line,const_time=2\n"
             "point crab_end crab 120,-4.5\n"
             "Button deck top 10,20,30,40 0.5,0.5 pt_deck01.png - scale=0.25 \"title=a b\"\n",
             &layout, &problem))
        << problem;
    layoutgen::PictureSet pictures;
    ASSERT_TRUE(layoutgen::CollectPicturesUnder(layout, "parts", &pictures, &problem)) << problem;
    // Keys in loose carry the folder passed in, so mn012_3 is found as parts/mn012_3.png. The
    // widget itself keeps the bare mn012_3.png.
    EXPECT_EQ(pictures.loose.at("parts/mn012_3.png").width, 64);
    EXPECT_EQ(pictures.loose.count("parts/pt_deck01.png"), 1u);
    EXPECT_EQ(pictures.loose.at("parts/mn012_3_dark.png").darkOf, "parts/mn012_3.png");

    eng::ui::Widget* top = eng::ui::GUIReader::instance().widgetFromJsonText(layoutgen::ToJson(layout), "");
    ASSERT_NE(top, nullptr);
    auto* crab = eng::ui::WidgetAs<eng::ui::Button>(top->getChildByName("crab"));
    ASSERT_NE(crab, nullptr);
    EXPECT_EQ(crab->getNormalSource().path, "mn012_3.png");
    // The bare word became the title even though it contains "=" and a comma, so it must not be
    // taken for an unknown option.
    EXPECT_EQ(crab->getTitleText(), "line,const_time=2");
    EXPECT_EQ(crab->getAnchorPoint(), eng::Point(0.5f, 0.5f));
    // Two numbers set the axes separately, here 0.5 across and 2 down. Exact comparison works
    // because 0.5, 2, 0.25 and -30 have exact float values.
    EXPECT_EQ(crab->getScaleX(), 0.5f);
    EXPECT_EQ(crab->getScaleY(), 2.0f);
    EXPECT_TRUE(crab->isFlipX());
    EXPECT_TRUE(crab->isFlipY());
    EXPECT_EQ(crab->getRotation(), -30.0f);
    auto* end = eng::ui::WidgetAs<eng::ui::Label>(crab->getChildByName("crab_end"));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->getPosition(), eng::Point(120, -4.5f));
    auto* deck = eng::ui::WidgetAs<eng::ui::Button>(top->getChildByName("deck"));
    ASSERT_NE(deck, nullptr);
    // The quotes enclose the whole option, title= included, which is how its value can hold a
    // space.
    EXPECT_EQ(deck->getTitleText(), "a b");
    // A single scale number applies to both axes, so the vertical scale is checked here.
    EXPECT_EQ(deck->getScaleY(), 0.25f);
    // The name "root" has no special meaning: the top widget is the first one listed, and this is
    // an ordinary child of it.
    EXPECT_EQ(top->getChildByName("root")->getPosition(), eng::Point(100, 0));

    // Ship layouts sit beside their pictures: no atlas frames.
    layoutgen::Layout framed;
    ASSERT_TRUE(
        Read("Panel top - 0,0,1,1 0,0 - -\nButton b top 0,0,1,1 0,0 @btn.png -\n", &framed, &problem));
    // The picture set still holds entries from the first layout, so only the result and the
    // message are checked.
    EXPECT_FALSE(layoutgen::CollectPicturesUnder(framed, "parts", &pictures, &problem));
    EXPECT_NE(problem.find("atlas frame @btn.png"), std::string::npos) << problem;
    eng::AutoreleasePool::current().drain();
}

// A button is given only its normal picture; its disabled one is a dark copy of it, made at the size of the
// picture it darkens, so a dark button never looks like a bright one.
TEST_F(LayoutManifestTest, ButtonsGetADarkCopyOfTheirPictureAsTheirDisabledOne) {
    testing_support::LogCapture log;  // the pictures are not there: the tree is what counts
    layoutgen::Layout layout;
    std::string problem;
    ASSERT_TRUE(
        Read("Panel root - 0,0,1136,640 0,0 - -\n"
             "ImageView image_1 root 0,0,90,32 0,0 @btn_1.png -\n"
             "Button button_1 root 0,0,180,64 0.5,0.5 @btn_1.png -\n"
             "Button button_2 root 0,0,40,40 0.5,0.5 icon/b.png -\n"
             "Button button_3 root 0,0,40,40 0.5,0.5 - -\n"
             "CheckBox check root 0,0,40,40 0.5,0.5 @chk.png -\n",
             &layout, &problem))
        << problem;
    layoutgen::PictureSet pictures;
    layoutgen::CollectPictures(layout, &pictures);
    const layoutgen::Picture& frame = pictures.frames.at("btn_1_dark.png");
    EXPECT_EQ(frame.darkOf, "btn_1.png");
    // btn_1.png is used twice, at 90 by 32 by image_1 and at 180 by 64 by button_1. The dark frame
    // must follow the 90 by 32 entry and not the size of the button that asked for it.
    EXPECT_EQ(frame.width, 90);
    EXPECT_EQ(frame.height, 32);
    // "_dark" goes before the extension, and the copy stays in the same map as its source: files
    // for a plain path, frames for an atlas frame.
    EXPECT_EQ(pictures.files.at("icon/b_dark.png").darkOf, "icon/b.png");
    // An empty darkOf marks an ordinary picture that is not derived from another.
    EXPECT_TRUE(pictures.frames.at("btn_1.png").darkOf.empty());
    // A check box asks for no dark copy. count is used because at would throw on the absent key.
    EXPECT_EQ(pictures.frames.count("chk_dark.png"), 0u);

    eng::ui::Widget* root = eng::ui::GUIReader::instance().widgetFromJsonText(layoutgen::ToJson(layout), "");
    ASSERT_NE(root, nullptr);
    // The disabled picture keeps the source type of the normal one: Plist for an atlas frame,
    // Local for a file. button_3 has no picture, so it gets no disabled one and its type is not
    // compared.
    const struct {
        const char* name;
        const char* disabled;
        eng::ui::TextureResType type;
    } cases[] = {
        {"button_1", "btn_1_dark.png", eng::ui::TextureResType::Plist},
        {"button_2", "icon/b_dark.png", eng::ui::TextureResType::Local},
        {"button_3", "", eng::ui::TextureResType::Local},
    };
    for (const auto& c : cases) {
        auto* button = eng::ui::WidgetAs<eng::ui::Button>(root->getChildByName(c.name));
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(button->getDisabledSource().path, c.disabled) << c.name;
        if (*c.disabled) {
            EXPECT_EQ(button->getDisabledSource().type, c.type) << c.name;
        }
    }
    eng::AutoreleasePool::current().drain();
}

TEST_F(LayoutManifestTest, RowsRepeatNamesEachUnderTheLastParentOfItsName) {
    layoutgen::Layout layout;
    std::string problem;
    ASSERT_TRUE(
        Read("Panel root - 0,0,1136,640 0,0 - -\n"
             "LabelBMFont text_1 root 0,0,0,0 0.5,0.5 top -\n"
             "Panel row root 0,0,10,10 0,0 - -\n"
             "LabelBMFont text_1 row 0,0,0,0 0.5,0.5 first 1\n"
             "Panel row_2 root 0,0,10,10 0,0 - -\n"
             "Button button row_2 0,0,10,10 0.5,0.5 - 1\n"
             "Button sub button 0,0,10,10 0.5,0.5 - 2\n"
             "Button button sub 0,0,10,10 0.5,0.5 - 3\n"
             "LabelBMFont text_1 button 0,0,0,0 0.5,0.5 inner 4\n",
             &layout, &problem))
        << problem;
    // The last "button" (under "sub") holds the last label.
    ASSERT_EQ(layout.widgets.size(), 9u);
    // Widgets are stored in manifest order from 0: root, text_1, row, text_1, row_2, button, sub,
    // button, text_1. The last label names "button" as parent, which could mean 5 or 7; the latest
    // one wins, so 8 hangs under 7.
    EXPECT_EQ(layout.widgets[7].children, std::vector<size_t>{8});
    EXPECT_TRUE(layout.widgets[5].children == std::vector<size_t>{6});
    EXPECT_EQ(layout.widgets[2].children, std::vector<size_t>{3});
}

TEST_F(LayoutManifestTest, BadManifestsAreRefusedWithTheLine) {
    // Each row breaks one rule and gives part of the expected message. A name may not repeat under
    // the same parent, and no other widget may take the root's name. A rectangle of three numbers
    // is "bad rectangle" on a full line, but on a piece the whole short form is rejected.
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"", "no widgets"},
        {"Panel root root 0,0,1,1 0,0 - -\n", "line 1: the first widget is the root"},
        {"Panel root - 0,0,1,1 0,0 - -\nButton b nowhere 0,0,1,1 0,0 - -\n",
         "line 2: unknown parent nowhere"},
        {"Panel root - 0,0,1,1 0,0 - -\nButton root root 0,0,1,1 0,0 - -\n", "line 2: name used twice"},
        {"Panel root - 0,0,1,1 0,0 - -\nButton b root 0,0,1,1 0,0 - -\nButton b root 0,0,1,1 0,0 - -\n",
         "line 3: name used twice under root: b"},
        {"Panel root - 0,0,1 0,0 - -\n", "line 1: bad rectangle"},
        {"Panel root - 0,0,1,1 0,0 -\n", "line 1: expected 7 fields"},
        {"Gadget root - 0,0,1,1 0,0 - -\n", "line 1: unknown kind Gadget"},
        {"Panel root - 0,0,1,1 0,0 - - scale=a\n", "line 1: bad scale a"},
        {"Panel root - 0,0,1,1 0,0 - - flip=z\n", "line 1: bad flip z"},
        {"Panel root - 0,0,1,1 0,0 - - rotation=\n", "line 1: bad rotation"},
        {"Panel root - 0,0,1,1 0,0 - - wobble=1\n", "line 1: unknown option wobble=1"},
        {"Panel root - 0,0,1,1 0,0 - - title=x\n", "line 1: only buttons take a title"},
        {"Panel root - 0,0,1,1 0,0 - -\npiece p root 0,0,1 pt01\n", "line 2: expected piece"},
        {"Panel root - 0,0,1,1 0,0 - -\npiece p root 0,0,1,1 pt01 line trip\n",
         "line 2: unknown option trip"},
        {"Panel root - 0,0,1,1 0,0 - -\npoint p root 0,0,0\n", "line 2: expected point"},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so a message left by an earlier row cannot satisfy this one.
        layoutgen::Layout layout;
        std::string problem;
        EXPECT_FALSE(Read(c.text, &layout, &problem)) << c.text;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

}  // namespace
