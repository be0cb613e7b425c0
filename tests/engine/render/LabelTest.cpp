// Bitmap-font and TTF labels: layout metrics and content sizes, glyph children by character index,
// bad fonts giving empty labels, and a TTF label's pixels under gles2.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/FileUtils.h"
#include "engine/render/FreeTypeLibrary.h"
#include "engine/render/Image.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/TextureCache.h"
#include "support/RenderTestSupport.h"
#include "support/TestSupport.h"

namespace {

using render_test::Gles2SceneTest;
using render_test::NullSceneTest;

// A font of 'A' (advance 10), 'B' (advance 12) and ' ' (advance 5) with a kerning A->B of -2, line 20.
class BMFontTest : public NullSceneTest {
protected:
    void SetUp() override {
        NullSceneTest::SetUp();
        eng::Image atlas;
        ASSERT_TRUE(atlas.initWithRgba(32, 32, std::vector<uint8_t>(32 * 32 * 4, 255), false));
        ASSERT_TRUE(atlas.saveToPng(mDir.File("font.png")));
        std::ofstream(mDir.File("font.fnt"))
            << "info face=\"Test\" size=20\n"
               "common lineHeight=20 base=16 scaleW=32 scaleH=32 pages=1\n"
               "page id=0 file=\"font.png\"\n"
               "chars count=3\n"
               "char id=65 x=0 y=0 width=8 height=14 xoffset=1 yoffset=2 xadvance=10 page=0\n"
               "char id=66 x=10 y=0 width=9 height=14 xoffset=0 yoffset=2 xadvance=12 page=0\n"
               "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n"
               "kernings count=1\n"
               "kerning first=65 second=66 amount=-2\n";
    }
    void TearDown() override {
        eng::BMFontConfiguration::purgeCache();
        eng::TextureCache::instance().removeAllTextures();
        NullSceneTest::TearDown();
    }
    std::string font() const { return mDir.File("font.fnt"); }
    testing_support::TempDir mDir;
};

TEST_F(BMFontTest, GlyphsAreChildrenTaggedByCharacterIndexAndSizeTheLabel) {
    eng::LabelBMFont* label = eng::LabelBMFont::create("AB\nA", font());
    ASSERT_NE(label, nullptr);
    // Line one: A (10) + kerning (-2) + B (12) = 20 wide; two lines of 20.
    EXPECT_EQ(label->getContentSize(), eng::Size(20, 40));
    auto* a = label->getChildByTag(0);
    auto* b = label->getChildByTag(1);
    auto* second = label->getChildByTag(3);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(label->getChildByTag(2), nullptr);  // the newline has no glyph
    // Centres: A at x 1 + 4, B at 10 - 2 + 4.5; first line's glyph tops 2 below the line top (40).
    EXPECT_FLOAT_EQ(a->getPositionX(), 5.0f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 12.5f);
    EXPECT_FLOAT_EQ(a->getPositionY(), 40.0f - 2.0f - 7.0f);
    EXPECT_FLOAT_EQ(second->getPositionY(), 20.0f - 2.0f - 7.0f);

    label->setString("B");
    EXPECT_EQ(label->getContentSize(), eng::Size(12, 20));
    EXPECT_TRUE(label->getChildByTag(0)->isVisible());
    EXPECT_FALSE(label->getChildByTag(1)->isVisible());
    label->setString("");
    EXPECT_EQ(label->getContentSize(), eng::Size(0, 0));
}

TEST_F(BMFontTest, WrapsAtSpacesAndAligns) {
    eng::LabelBMFont* label = eng::LabelBMFont::create("AA AA", font(), 30.0f, eng::TextAlignment::Right);
    ASSERT_NE(label, nullptr);
    // "AA " is 25 wide; the next A would pass 30, so "AA" moves to a second line.
    EXPECT_EQ(label->getContentSize(), eng::Size(30, 40));
    auto* last = label->getChildByTag(4);
    ASSERT_NE(last, nullptr);
    EXPECT_FLOAT_EQ(last->getPositionY(), 20.0f - 2.0f - 7.0f);
    // Right-aligned: the second line (20 wide) starts at 10.
    EXPECT_FLOAT_EQ(label->getChildByTag(3)->getPositionX(), 10.0f + 1.0f + 4.0f);
}

TEST_F(BMFontTest, BadFontsAndMissingGlyphsAreLogged) {
    testing_support::LogCapture log;
    eng::LabelBMFont* label = eng::LabelBMFont::create("AzB", font());
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(log.Contains("U+007A"));
    // The missing glyph is skipped: A and B stand side by side, kerned.
    EXPECT_EQ(label->getContentSize(), eng::Size(20, 20));

    std::ofstream(mDir.File("outside.fnt")) << "common lineHeight=20\npage id=0 file=\"font.png\"\n"
                                               "char id=65 x=30 y=0 width=8 height=14 xadvance=10\nchar "
                                               "id=66 x=0 y=0 width=8 height=8 xadvance=9\n";
    testing_support::LogCapture outside;
    eng::LabelBMFont* clipped = eng::LabelBMFont::create("AB", mDir.File("outside.fnt"));
    EXPECT_TRUE(outside.Contains("outside its picture"));
    EXPECT_EQ(clipped->getContentSize(), eng::Size(9, 20));

    std::ofstream(mDir.File("broken.fnt")) << "info face=x\nchar id=65 x=0\n";
    for (const std::string& path : {mDir.File("broken.fnt"), mDir.File("absent.fnt")}) {
        testing_support::LogCapture errors;
        eng::LabelBMFont* empty = eng::LabelBMFont::create("AB", path);
        ASSERT_NE(empty, nullptr) << path;
        EXPECT_EQ(empty->getContentSize(), eng::Size(0, 0));
        EXPECT_TRUE(errors.HasErrors()) << path;
    }
}

// Codes outside 0..2^32-1 cannot name a character: a glyph with one refuses the font, a kerning pair
// with one is skipped. The two files are the font fuzz target's seeds that once hit undefined casts.
TEST(BMFontConfigurationTest, OutOfRangeCodesAreRefusedWithALogLine) {
    const std::string head = "common lineHeight=20\npage id=0 file=\"font.png\"\n";
    const std::string glyphA = "char id=65 x=0 y=0 width=8 height=14 xadvance=10\n";
    const auto seed = [](const char* name) {
        std::ifstream file(testing_support::SourceDir() / "fuzz" / "corpus" / "BitmapFontFuzz" / name);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const struct {
        std::string text;
        bool accepted;
        const char* logged;  // null: no error
    } cases[] = {
        {seed("char-id-too-large.fnt"), false, "bad char line"},
        {head + "char id=-1 x=0 y=0 width=8 height=14 xadvance=10\n", false, "bad char line"},
        {head + "char id=nan x=0 y=0 width=8 height=14 xadvance=10\n", false, "bad char line"},
        {seed("kerning-out-of-range.fnt"), true, "kerning pair out of range"},
        {head + glyphA + "kerning first=65 second=4294967296 amount=1\n", true, "kerning pair out of range"},
        {head + "char id=4294967295 x=0 y=0 width=8 height=14 xadvance=10\n" +
             "kerning first=4294967295 second=0 amount=3\n",
         true, nullptr},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.text.empty());
        testing_support::LogCapture log;
        eng::BMFontConfiguration configuration;
        EXPECT_EQ(configuration.initWithText(c.text, "fonts/f.fnt"), c.accepted) << c.text;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.text;
        } else {
            EXPECT_FALSE(log.HasErrors()) << c.text;
        }
    }
    // The largest code is kept whole, not rounded through a float.
    eng::BMFontConfiguration largest;
    ASSERT_TRUE(largest.initWithText(cases[5].text, "f.fnt"));
    EXPECT_NE(largest.findGlyph(0xFFFFFFFFu), nullptr);
    EXPECT_FLOAT_EQ(largest.getKerning(0xFFFFFFFFu, 0), 3.0f);
    // A skipped pair leaves the font's other kernings in place.
    testing_support::LogCapture quiet;
    eng::BMFontConfiguration kept;
    ASSERT_TRUE(kept.initWithText(
        head + glyphA + "kerning first=-5 second=65 amount=1\n" + "kerning first=65 second=65 amount=-1\n",
        "f.fnt"));
    EXPECT_FLOAT_EQ(kept.getKerning(65, 65), -1.0f);
}

TEST_F(NullSceneTest, TtfMetricsSetTheContentSize) {
    const float kSize = 25.0f;
    eng::Size one = eng::LabelTTF::measureText("Notice", "", kSize);
    ASSERT_GT(one.width, 0.0f);
    ASSERT_GT(one.height, kSize * 0.9f);
    eng::LabelTTF* label = eng::LabelTTF::create("Notice", "", kSize);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), one);
    ASSERT_NE(label->getTexture(), nullptr);

    // Two lines are twice as high; Japanese text has glyphs in the system font.
    label->setString("Notice\nNotice");
    EXPECT_FLOAT_EQ(label->getContentSize().height, one.height * 2);
    EXPECT_FLOAT_EQ(label->getContentSize().width, one.width);
    eng::Size japanese = eng::LabelTTF::measureText("あと3ターン", "", kSize);
    EXPECT_GT(japanese.width, kSize * 5);
    // An unknown font name falls back to the system font.
    EXPECT_EQ(eng::LabelTTF::measureText("Notice", "Arial", kSize), one);

    // Fixed dimensions size the label and wrap long lines.
    eng::LabelTTF* boxed =
        eng::LabelTTF::create("Notice Notice Notice", "", kSize, eng::Size(one.width * 1.5f, 0));
    EXPECT_FLOAT_EQ(boxed->getContentSize().width, one.width * 1.5f);
    EXPECT_GE(boxed->getContentSize().height, one.height * 2);

    eng::LabelTTF* empty = eng::LabelTTF::create("", "", kSize);
    EXPECT_EQ(empty->getContentSize(), eng::Size(0, 0));
    EXPECT_EQ(empty->getTexture(), nullptr);
}

// Labels keep each name's font file; a change of the search paths (or new file utilities) must make
// them look again, or a label would keep a font from folders no longer searched.
TEST_F(NullSceneTest, FontFilesAreLookedUpAgainWhenTheSearchPathsChange) {
    eng::FileUtils* utils = eng::FileUtils::instance();
    const std::vector<std::string> kept = utils->getSearchPaths();
    testing_support::TempDir first;
    testing_support::TempDir second;
    std::ofstream(first.File("brand.ttf")) << "a";
    std::ofstream(second.File("brand.ttf")) << "b";

    utils->setSearchPaths({first.GetPath().string()});
    EXPECT_EQ(eng::LabelTTF::resolveFontPath("brand"), first.File("brand.ttf"));
    utils->setSearchPaths({second.GetPath().string()});
    EXPECT_EQ(eng::LabelTTF::resolveFontPath("brand"), second.File("brand.ttf"));
    utils->addSearchPath(first.GetPath().string(), true);
    EXPECT_EQ(eng::LabelTTF::resolveFontPath("brand"), first.File("brand.ttf"));
    utils->setSearchPaths({});
    {
        testing_support::LogCapture quiet;
        EXPECT_EQ(eng::LabelTTF::resolveFontPath("brand"), eng::LabelTTF::resolveFontPath(""));
    }
    utils->setSearchPaths(kept);
    eng::LabelTTF::purgeFonts();
}

TEST_F(Gles2SceneTest, TtfLabelDrawsTintedCoverage) {
    eng::LabelTTF* label = eng::LabelTTF::create("\u25A0", "", 40.0f);  // a black square glyph
    ASSERT_NE(label, nullptr);
    label->setColor(eng::Color3B(255, 0, 0));
    label->setPosition(eng::Point(32, 32));
    scene()->addChild(label);
    StepFrame();
    EXPECT_TRUE(render_test::NearColor(render_test::ReadPixel(32, 32), {255, 0, 0, 255}, 8));
    EXPECT_TRUE(render_test::NearColor(render_test::ReadPixel(1, 62), {0, 0, 0, 255}));
}

// FreeType is opened at run time: a library that is missing, or that is not FreeType, is refused with a
// log line, while the build's own is bound once.
TEST(FreeTypeLibraryTest, OnlyALibraryWithEveryEntryPointIsBound) {
    struct Case {
        const char* file;
        const char* logged;
    };
    const Case cases[] = {
        {"libbrivel-no-such-freetype.so.6", "FreeType is not available"},
        {"libz.so.1", "\"libz.so.1\" lacks entry points the labels use"},
    };
    for (const Case& c : cases) {
        testing_support::LogCapture log;
        eng::FreeTypeApi api{};
        EXPECT_FALSE(eng::OpenFreeTypeLibrary(c.file, &api)) << c.file;
        EXPECT_TRUE(log.Contains(c.logged)) << c.file;
    }
    const eng::FreeTypeApi* api = eng::FreeTypeLibrary();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api, eng::FreeTypeLibrary()) << "opened once";
    EXPECT_NE(api->Init_FreeType, nullptr);
    EXPECT_NE(api->Get_Kerning, nullptr);
}

}  // namespace
