#include "layoutgen/Manifest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "support/TestSupport.h"

namespace {

class LayoutManifestTest : public ::testing::Test {
protected:
    bool Read(const std::string& text, layoutgen::Layout* layout, std::string* problem) {
        const std::string path = mDir.File("m.ui");
        std::ofstream(path) << text;
        return layoutgen::ReadManifest(path, layout, problem);
    }
    testing_support::TempDir mDir;
};

TEST_F(LayoutManifestTest, ExpandsIntoALayoutTheReaderBuilds) {
    testing_support::LogCapture log;  // the atlas and pictures are not there: the tree is what counts
    layoutgen::Layout layout;
    std::string problem;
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
    EXPECT_EQ(pictures.frames.count("btn_1.png"), 1u);
    EXPECT_EQ(pictures.files.at("icon/a.png").width, 96);

    const std::string json = layoutgen::ToJson(layout);
    eng::ui::Widget* root = eng::ui::GUIReader::instance().widgetFromJsonText(json, "");
    ASSERT_NE(root, nullptr) << json;
    EXPECT_EQ(root->getName(), "root");
    auto* button = eng::ui::WidgetAs<eng::ui::Button>(root->getChildByName("button_1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), 7);
    EXPECT_EQ(button->getNormalSource().path, "btn_1.png");
    auto* label = eng::ui::WidgetAs<eng::ui::Label>(button->getChildByName("text_1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStringValue(), "two words");
    eng::ui::Widget* image = root->getChildByName("image_icon");
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->getPositionX(), 10.5f);
    EXPECT_EQ(image->getAnchorPoint(), eng::Point(0, 1));
    eng::AutoreleasePool::current().drain();
}

TEST_F(LayoutManifestTest, BadManifestsAreRefusedWithTheLine) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"", "no widgets"},
        {"Panel root root 0,0,1,1 0,0 - -\n", "line 1: the first widget is the root"},
        {"Panel root - 0,0,1,1 0,0 - -\nButton b nowhere 0,0,1,1 0,0 - -\n",
         "line 2: unknown parent nowhere"},
        {"Panel root - 0,0,1,1 0,0 - -\nButton root root 0,0,1,1 0,0 - -\n", "line 2: name used twice"},
        {"Panel root - 0,0,1 0,0 - -\n", "line 1: bad rectangle"},
        {"Panel root - 0,0,1,1 0,0 -\n", "line 1: expected 7 fields"},
        {"Gadget root - 0,0,1,1 0,0 - -\n", "line 1: unknown kind Gadget"},
    };
    for (const auto& c : cases) {
        layoutgen::Layout layout;
        std::string problem;
        EXPECT_FALSE(Read(c.text, &layout, &problem)) << c.text;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

}  // namespace
