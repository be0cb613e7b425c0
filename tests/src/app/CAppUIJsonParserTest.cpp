/*
 * Feeds small layout files from a temporary folder to CAppUIJsonParser and compares the list of
 * resources it collects. The fixture writes the files before each test; AddJson then reads one by
 * its path and appends to the list that GetTextreArray hands out. Entries are compared in order,
 * because a layout's atlases come before the pictures and fonts found while walking the widget
 * tree. The other cases cover the kind mask given to Initialize, files that cannot be parsed,
 * names that point outside the layout's folder and lookup through the engine's search paths.
 */
#include "app/CAppUIJsonParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/FileUtils.h"
#include "support/TestSupport.h"

namespace {

using Entry = std::pair<int, std::string>;

// Atlas frames (resource type 1) add nothing; plain files do, in the stated key order; a shared
// picture is listed twice; bitmap fonts are type 2.
constexpr const char* kLayout = R"({
  "textures": ["pack.plist", "more/extra.atlas.plist"],
  "widgetTree": {"classname": "Panel", "options": {"name": "root",
      "backGroundImageData": {"resourceType": 0, "path": "bg.png"}},
    "children": [
      {"classname": "Button", "options": {"name": "button_1",
         "normalData": {"resourceType": 1, "path": "frame_a.png"},
         "pressedData": {"resourceType": 1, "path": "frame_b.png"}}},
      {"classname": "Button", "options": {"name": "button_2",
         "disabledData": {"resourceType": 0, "path": "b_off.png"},
         "normalData": {"resourceType": 0, "path": "b.png"},
         "pressedData": {"resourceType": 0, "path": "b_on.png"}},
       "children": [{"classname": "LabelBMFont", "options": {"fileNameData": {"resourceType": 0, "path": "font.fnt"}}}]},
      {"classname": "ImageView", "options": {"fileNameData": {"resourceType": 0, "path": "bg.png"}}},
      {"classname": "ImageView", "options": {"fileNameData": {"resourceType": 0, "path": ""}}},
      {"classname": "Label", "options": {"fileNameData": {"resourceType": 0, "path": "not_a_picture.png"}}},
      {"classname": "Slider", "options": {"progressBarData": {"resourceType": 0, "path": "bar.png"},
         "barFileNameData": {"resourceType": 0, "path": "track.png"}}}
    ]}})";

// GoogleTest builds a new fixture for each test, so a file written by one test, such as the
// hostile layout, is not seen by the next.
class CAppUIJsonParserTest : public ::testing::Test {
protected:
    // The good layout sits beside two bad ones: a file of zero bytes and one that stops right
    // after a colon, so its JSON never closes.
    void SetUp() override {
        Write("ui/dialog.json", kLayout);
        Write("ui/empty.json", "");
        Write("ui/broken.json", "{\"widgetTree\": ");
    }
    void Write(const std::string& name, const std::string& text) {
        // Creating the folder again is no error, so Write can be called repeatedly. Only "ui" is
        // created, so names have to start with "ui/".
        std::filesystem::create_directories(mDir.GetPath() / "ui");
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a parser opens the file.
        std::ofstream(mDir.File(name)) << text;
    }
    // Reduces each entry to its type and path, a pair that EXPECT_EQ can compare as a whole list,
    // order included.
    std::vector<Entry> List(const CAppUIJsonParser& parser) const {
        std::vector<Entry> out;
        for (const auto& one : parser.GetTextreArray()) out.emplace_back(one.mResourceType, one.mPath);
        return out;
    }
    // Listed paths carry the folder of the layout file in front, so expected values are built from
    // this prefix with its trailing slash.
    std::string Dir() const { return mDir.File("ui") + "/"; }

    testing_support::TempDir mDir;
};

TEST_F(CAppUIJsonParserTest, ListsAtlasesThenWidgetPicturesInTreeOrder) {
    CAppUIJsonParser parser;
    ASSERT_TRUE(parser.AddJson(mDir.File("ui/dialog.json").c_str()));
    const std::string d = Dir();
    // Each .plist becomes the .png of the same name. The second button states its disabled picture
    // first, yet normal, pressed, disabled is the order listed; the slider likewise gives its
    // track before its bar. The empty path and the Label's file add nothing.
    const std::vector<Entry> expected = {
        {0, d + "pack.png"},  {0, d + "more/extra.atlas.png"},
        {1, d + "bg.png"},    {1, d + "b.png"},
        {1, d + "b_on.png"},  {1, d + "b_off.png"},
        {2, d + "font.fnt"},  {1, d + "bg.png"},
        {1, d + "track.png"}, {1, d + "bar.png"},
    };
    EXPECT_EQ(List(parser), expected);

    // A second file appends; Initialize starts over with the kinds asked for.
    ASSERT_TRUE(parser.AddJson(mDir.File("ui/dialog.json").c_str()));
    EXPECT_EQ(parser.GetTextreArray().size(), 2 * expected.size());
    // The vector starts with one element to show that this overload appends instead of replacing:
    // 1 + 2 * 10 = 21 entries. A null pointer is accepted.
    std::vector<CAppUIJsonParser::tTextureOne> copy(1);
    parser.GetTextreArray(&copy);
    EXPECT_EQ(copy.size(), 1 + 2 * expected.size());
    parser.GetTextreArray(nullptr);
}

TEST_F(CAppUIJsonParserTest, KindsSelectWhatIsListed) {
    // The kinds are bits: 1 for atlases, 2 for pictures, 4 for fonts. The layout holds 2, 7 and 1
    // of them, so 3 gives 2 + 7 = 9 and 7 gives 10.
    const struct {
        unsigned kinds;
        size_t count;
        size_t fonts;
    } cases[] = {{1, 2, 0}, {2, 7, 0}, {3, 9, 0}, {4, 1, 1}, {7, 10, 1}};
    for (const auto& c : cases) {
        // A new parser for each case, since AddJson appends and the counts would otherwise add up.
        CAppUIJsonParser parser;
        parser.Initialize(c.kinds);
        ASSERT_TRUE(parser.AddJson(mDir.File("ui/dialog.json").c_str()));
        size_t fonts = 0;
        for (const auto& one : parser.GetTextreArray()) fonts += one.mResourceType == 2 ? 1 : 0;
        EXPECT_EQ(parser.GetTextreArray().size(), c.count) << "kinds " << c.kinds;
        EXPECT_EQ(fonts, c.fonts) << "kinds " << c.kinds;
    }
}

TEST_F(CAppUIJsonParserTest, UnreadableFilesAreRefused) {
    CAppUIJsonParser parser;
    EXPECT_FALSE(parser.AddJson(nullptr));
    EXPECT_FALSE(parser.AddJson(mDir.File("ui/missing.json").c_str()));
    EXPECT_FALSE(parser.AddJson(mDir.File("ui/empty.json").c_str()));
    EXPECT_FALSE(parser.AddJson(mDir.File("ui/broken.json").c_str()));
    // A refused file leaves no partial entries behind.
    EXPECT_TRUE(parser.GetTextreArray().empty());
}

// Names from the layout that would leave the content are logged and not listed for the preloader.
TEST_F(CAppUIJsonParserTest, NamesLeavingTheContentAreNotListed) {
    // The raw string keeps both backslashes, which JSON reads as one. The last path goes down one
    // folder and up two, so it ends outside even though it does not begin with dots.
    Write("ui/hostile.json",
          R"({"textures": ["../../outside.plist", "/abs.plist", "ok.plist"], "widgetTree": {"classname":
              "ImageView", "options": {"fileNameData": {"resourceType": 0, "path": "..\\x.png"}},
              "children": [{"classname": "ImageView", "options": {"fileNameData": {"resourceType": 0,
              "path": "sub/../../x.png"}}}]}})");
    testing_support::LogCapture log;
    CAppUIJsonParser parser;
    // Bad names do not fail the file: AddJson still returns true and keeps ok.plist. The child's
    // name is checked too, although its parent's picture was refused.
    ASSERT_TRUE(parser.AddJson(mDir.File("ui/hostile.json").c_str()));
    EXPECT_EQ(List(parser), (std::vector<Entry>{{0, Dir() + "ok.png"}}));
    EXPECT_TRUE(log.Contains("CAppUIJsonParser atlas: file name refused (leaves its folder)"));
    EXPECT_TRUE(log.Contains("CAppUIJsonParser atlas: file name refused (absolute)"));
    EXPECT_TRUE(log.Contains("CAppUIJsonParser picture: file name refused (holds a backslash)"));
    EXPECT_TRUE(log.Contains("CAppUIJsonParser picture: file name refused (leaves its folder)"));
}

TEST_F(CAppUIJsonParserTest, NamesAreResolvedThroughTheSearchPaths) {
    eng::FileUtils* files = eng::FileUtils::instance();
    // The search paths belong to a shared instance, so they are saved here and restored before the
    // ASSERT below, which could leave the test early.
    const std::vector<std::string> saved = files->getSearchPaths();
    files->setSearchPaths({mDir.GetPath().string()});
    CAppUIJsonParser parser;
    parser.Initialize(CAppUIJsonParser::kParseAtlas);
    EXPECT_TRUE(parser.AddJson("ui/dialog.json"));
    files->setSearchPaths(saved);
    ASSERT_FALSE(parser.GetTextreArray().empty());
    EXPECT_EQ(parser.GetTextreArray()[0].mPath, Dir() + "pack.png");
}

}  // namespace
