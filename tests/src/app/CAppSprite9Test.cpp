/*
 * Tests small drawing helpers: a stretched line between two points, a tinted white rectangle, the
 * debug text overlay, and ready-made actions for cursors, badges, emphasis and curves. The fixture
 * writes its own pictures and font to a temporary directory and points the file search there, so
 * sizes and glyphs are known exactly. The drawing tests then compare scales, anchors and sizes
 * with values worked out from those pictures. Movement and blinking are checked by stepping
 * frames, the emphasis and curve actions only by their durations.
 */
#include "app/CAppSprite9.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CAppActionUtil.h"
#include "app/CAppGlobalLabel.h"
#include "engine/action/ActionComposite.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "support/SceneTestFixture.h"
#include "support/TestSupport.h"

namespace {

// A scene with the search path on a scratch directory holding a 20 x 40 line picture, the 4 x 4 white
// picture and a one-glyph-per-letter bitmap font.
class SmallSpritesTest : public engine_testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        std::filesystem::create_directories(mDir.GetPath() / "UI/font");
        WritePng("line.png", 20, 40);
        WritePng("UI/w4.png", 4, 4);
        WritePng("UI/font/font.png", 64, 8);
        std::ofstream font(mDir.File("UI/font/font.fnt"));
        font << "info face=\"test\" size=8\ncommon lineHeight=8 base=7 scaleW=64 scaleH=8 pages=1\n"
                "page id=0 file=\"font.png\"\nchars count=8\n";
        // Each letter gets an 8-pixel cell at x = index * 8, so eight letters fill the 64-pixel
        // picture. Overlay texts in these tests must keep to these letters.
        const std::string letters = "abcdefgh";
        for (size_t i = 0; i < letters.size(); ++i) {
            font << "char id=" << int(letters[i]) << " x=" << i * 8
                 << " y=0 width=8 height=8 xoffset=0 yoffset=0 "
                 << "xadvance=8 page=0\n";
        }
        // Flushes the text to disk, since the stream would otherwise hold it back until the end of
        // the function, after the search path is set.
        font.close();
        // Saved before it is replaced, so that TearDown can put the former search paths back.
        mSaved = eng::FileUtils::instance()->getSearchPaths();
        eng::FileUtils::instance()->setSearchPaths({mDir.GetPath().string()});
    }
    void TearDown() override {
        CAppGlobalLabel::Terminate();
        eng::FileUtils::instance()->setSearchPaths(mSaved);
        // The scratch pictures must not stay cached, because the next test writes files of the
        // same names into a directory of its own.
        eng::TextureCache::instance().removeAllTextures();
        SceneTest::TearDown();
    }
    // Writes an opaque white picture. The width is widened first so that the product is computed
    // as size_t. A failed ASSERT leaves only this helper, not the test that called it.
    void WritePng(const std::string& name, int w, int h) {
        eng::Image image;
        image.initWithRgba(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255), true);
        ASSERT_TRUE(image.saveToPng(mDir.File(name)));
    }

    testing_support::TempDir mDir;
    std::vector<std::string> mSaved;
};

// Rotation is clockwise from straight up, so a line to the right has 90 degrees. The height is the
// distance plus the picture's 40 points for the two caps: 100 gives 140, with the anchor at 19 /
// 140.
TEST_F(SmallSpritesTest, LineRunsBetweenItsPoints) {
    const struct {
        eng::Point to;
        float rotation;
        float length;
    } cases[] = {{{0, 100}, 0.0f, 100.0f}, {{100, 0}, 90.0f, 100.0f}, {{0, -50}, 180.0f, 50.0f}};
    for (const auto& c : cases) {
        CAppSprite9* line = CAppSprite9::create("line.png", {0, 0}, c.to);
        ASSERT_NE(line, nullptr);
        eng::Scale9Sprite* sprite = line->GetSprite();
        EXPECT_FLOAT_EQ(sprite->getRotation(), c.rotation);
        EXPECT_FLOAT_EQ(sprite->getContentSize().width, 20.0f);
        EXPECT_FLOAT_EQ(sprite->getContentSize().height, c.length + 40.0f);
        // The lower half-cap (19 points of 40) sits on the start point.
        EXPECT_FLOAT_EQ(sprite->getAnchorPoint().y, 19.0f / (c.length + 40.0f));
        EXPECT_EQ(line->Position(0), eng::Point(0, 0));
        EXPECT_EQ(line->Position(1), c.to);
    }
    // The width form scales to twice the width and divides the length by that scale.
    CAppSprite9* wide = CAppSprite9::create("line.png", {0, 0}, {0, 100}, 20.0f);
    ASSERT_NE(wide, nullptr);
    // Twice the width of 20 over the picture's 20 gives scale 2. The length before scaling is then
    // 100 / 2 = 50, and the caps add 40 to make 90.
    EXPECT_FLOAT_EQ(wide->GetSprite()->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(wide->GetSprite()->getContentSize().height, 50.0f + 40.0f);
    // A missing picture gives null, not an empty line.
    EXPECT_EQ(CAppSprite9::create("missing.png", {0, 0}, {1, 1}), nullptr);
}

// The 4 x 4 picture is stretched to size: 100 / 4 = 25 and 20 / 4 = 5. Opacity drops its fraction,
// so 127.9 gives 127; above the byte range it wraps, 300 - 256 = 44, but negative values stop at
// 0.
TEST_F(SmallSpritesTest, WhiteSpriteColourAndOpacity) {
    CAppWhiteSprite* rect = CAppWhiteSprite::create(eng::Size(100, 20), eng::Color4B(10, 20, 30, 40));
    ASSERT_NE(rect, nullptr);
    eng::Sprite* sprite = rect->GetSprite();
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 25.0f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 5.0f);
    EXPECT_EQ(sprite->getColor(), eng::Color3B(10, 20, 30));
    EXPECT_EQ(sprite->getOpacity(), 40);
    const struct {
        float value;
        uint8_t opacity;
    } cases[] = {{127.9f, 127}, {300.0f, 44}, {-5.0f, 0}};
    for (const auto& c : cases) {
        rect->setOpacity(c.value);
        EXPECT_EQ(sprite->getOpacity(), c.opacity) << c.value;
    }
    rect->setAnchorPoint({0, 0});
    EXPECT_EQ(sprite->getAnchorPoint(), eng::Point(0, 0));
    EXPECT_EQ(rect->getAnchorPoint(), eng::Point(0, 0));  // the node's own anchor is left alone
}

// Text is accepted only once Regist has put the label into a parent. Each call adds a line, with
// the break placed between lines and not after the last one, and Clear starts again from nothing.
TEST_F(SmallSpritesTest, DebugLabelAppendsLines) {
    CAppGlobalLabel::Initialize(0);
    CAppGlobalLabel* overlay = CAppGlobalLabel::mpInstance;
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->GetLabel(), nullptr);
    overlay->SetText("ab");  // no parent yet: nothing
    EXPECT_EQ(overlay->GetLabel()->getString(), "");
    overlay->Regist(scene());
    EXPECT_EQ(overlay->GetLabel()->getParent(), scene());
    EXPECT_EQ(overlay->GetLabel()->getZOrder(), CAppGlobalLabel::kLabelZOrder);
    overlay->SetText("%s%c", "ab", 'c');
    overlay->SetText("de");
    EXPECT_EQ(overlay->GetLabel()->getString(), "abc\nde");
    overlay->Clear();
    overlay->SetText("f");
    EXPECT_EQ(overlay->GetLabel()->getString(), "f");
}

// The cursor swings 10 points to the left and back within one second. Ending exactly where it
// began matters, because any remainder would add up over the repeats.
TEST_F(SmallSpritesTest, CursorEndsEachCycleWhereItStarted) {
    eng::Node* cursor = eng::Node::create();
    scene()->addChild(cursor);
    cursor->setPosition(50, 50);
    // Far longer than the test, so it can only be gone because the cursor move stopped it.
    cursor->runAction(eng::DelayTime::create(9.0f));
    CAppActionUtil::CursorLRMove(cursor, true);
    EXPECT_EQ(cursor->numberOfRunningActions(), 1u);  // the earlier action was stopped
    StepFrames(31);                                   // 0.5 s: the left end
    EXPECT_NEAR(cursor->getPositionX(), 40.0f, 1e-3f);
    StepFrames(30);
    EXPECT_NEAR(cursor->getPositionX(), 50.0f, 1e-3f);
    // A null node is ignored.
    CAppActionUtil::NewBadgeBlink(nullptr);
    CAppActionUtil::NewBadgeBlink(cursor);
    // One frame to start and sixty for a full second, at which point the blink stands at opacity
    // 100.
    StepFrames(61);
    EXPECT_EQ(cursor->getOpacity(), 100);
}

// The two phases of the emphasis add up, 0.2 + 0.3 = 0.5, and the third value does not lengthen
// it. The curve lasts exactly the time it is given.
TEST_F(SmallSpritesTest, EmphasisAndBezierDurations) {
    CAppSpriteEmphasis emphasis;
    emphasis.Initialize(0.2f, 0.3f, 1.0f);
    ASSERT_NE(emphasis.GetAction(), nullptr);
    EXPECT_FLOAT_EQ(emphasis.GetAction()->getDuration(), 0.5f);
    CAppSpriteBezier bezier;
    bezier.Initialize({0, 0}, {10, 20}, 0.75f);
    ASSERT_NE(bezier.GetAction(), nullptr);
    EXPECT_FLOAT_EQ(bezier.GetAction()->getDuration(), 0.75f);
}

}  // namespace
