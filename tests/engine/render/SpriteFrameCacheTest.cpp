// Plist atlases into the sprite-frame cache: the frame formats, lookup by name, removal of unused frames,
// and malformed files refused whole.
#include "engine/render/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "engine/render/Image.h"
#include "engine/render/Plist.h"
#include "engine/render/TextureCache.h"
#include "support/RenderTestSupport.h"
#include "support/TestSupport.h"

namespace {

// Each case writes small PNG pictures and plist text into a temporary directory, loads them
// through the process-wide sprite-frame cache, and checks what the cache hands back, drops or
// refuses. The frame and texture caches are shared state that outlives a case, so the fixture
// empties both after each one; the counts expected to be zero depend on that. Pictures have to be
// written before the plist naming them is loaded, because loading checks frames against the
// picture. The plist parser is also tested alone, on inline text, without the fixture.
class SpriteFrameCacheTest : public render_test::NullRendererTest {
protected:
    // Frames keep their textures referenced, so the frame cache is emptied before the texture
    // cache. The base class tears down last, when both caches are already empty.
    void TearDown() override {
        eng::SpriteFrameCache::instance().purge();
        eng::TextureCache::instance().removeAllTextures();
        NullRendererTest::TearDown();
    }
    // The stream is a temporary, destroyed at the end of its statement, so the text is flushed and
    // the file closed before the path is returned to a loader. An existing file of the same name
    // is overwritten.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(mDir.File(name)) << text;
        return mDir.File(name);
    }
    // Only the dimensions matter to these tests; every byte is 200. A failed ASSERT leaves just
    // this helper, and the calling test carries on.
    void WritePicture(const std::string& name, int width, int height) {
        eng::Image image;
        ASSERT_TRUE(
            image.initWithRgba(width, height, std::vector<uint8_t>(size_t(width) * height * 4, 200), false));
        ASSERT_TRUE(image.saveToPng(mDir.File(name)));
    }
    // `frames` is spliced in as raw XML, so a caller can pass broken entries or join several. An
    // empty `texture` leaves out the textureFileName key altogether, which is how the fallback
    // picture name is reached.
    static std::string Plist(const std::string& frames, int format, const std::string& texture) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
               "version=\"1.0\"><dict><key>frames</key><dict>" +
               frames + "</dict><key>metadata</key><dict><key>format</key><integer>" +
               std::to_string(format) + "</integer>" +
               (texture.empty() ? "" : "<key>textureFileName</key><string>" + texture + "</string>") +
               "</dict></dict></plist>";
    }
    testing_support::TempDir mDir;
};

TEST_F(SpriteFrameCacheTest, FramesOfEachFormatAreFoundByName) {
    WritePicture("pack.png", 64, 32);
    // The values differ on purpose: que00.png has a 10 x 20 rectangle but a 12 x 22 source size
    // and an offset of (1, -1), so mixing up the fields would show. rank.png is the unrotated
    // counterpart.
    const std::string format2 =
        "<key>que00.png</key><dict><key>frame</key><string>{{2,4},{10,20}}</string>"
        "<key>offset</key><string>{1,-1}</string><key>rotated</key><true/>"
        "<key>sourceColorRect</key><string>{{0,0},{10,20}}</string>"
        "<key>sourceSize</key><string>{12,22}</string></dict>"
        "<key>rank.png</key><dict><key>frame</key><string>{{30,0},{8,8}}</string>"
        "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
        "<key>sourceSize</key><string>{8,8}</string></dict>";
    auto& cache = eng::SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(Write("pack.plist", Plist(format2, 2, "pack.png"))));
    eng::SpriteFrame* que = cache.spriteFrameByName("que00.png");
    ASSERT_NE(que, nullptr);
    EXPECT_EQ(que->getRect(), eng::Rect(2, 4, 10, 20));
    EXPECT_TRUE(que->isRotated());
    EXPECT_EQ(que->getOffset(), eng::Point(1, -1));
    EXPECT_EQ(que->getOriginalSize(), eng::Size(12, 22));
    // The plist gives the bare name "pack.png", yet the texture is keyed by its full path: the
    // name is resolved against the plist's directory.
    EXPECT_EQ(que->getTexture(), eng::TextureCache::instance().textureForKey(mDir.File("pack.png")));
    EXPECT_FALSE(cache.spriteFrameByName("rank.png")->isRotated());
    // The single reference is the cache's own. A lookup adds none, so a caller that wants the
    // frame to outlive its removal must retain it.
    EXPECT_EQ(que->getReferenceCount(), 1u);

    // This format has separate numbers and no source size, so the original size is expected to
    // equal the frame's own 6 x 5.
    const std::string format0 =
        "<key>box00.png</key><dict><key>x</key><real>40</real><key>y</key><real>10</real>"
        "<key>width</key><real>6</real><key>height</key><real>5</real></dict>";
    const std::string format3 =
        "<key>it000.png</key><dict><key>spriteOffset</key><string>{0,0}</string>"
        "<key>spriteSize</key><string>{4,9}</string><key>spriteSourceSize</key><string>{4,9}</string>"
        "<key>textureRect</key><string>{{50,0},{4,9}}</string><key>textureRotated</key><false/></dict>";
    // Without a texture name the picture is the plist's name with ".png".
    WritePicture("other.png", 64, 32);
    ASSERT_TRUE(cache.addSpriteFramesWithFile(Write("other.plist", Plist(format0, 0, ""))));
    ASSERT_TRUE(cache.addSpriteFramesWithFile(Write("third.plist", Plist(format3, 3, "pack.png"))));
    EXPECT_EQ(cache.spriteFrameByName("box00.png")->getRect(), eng::Rect(40, 10, 6, 5));
    EXPECT_EQ(cache.spriteFrameByName("box00.png")->getOriginalSize(), eng::Size(6, 5));
    EXPECT_EQ(cache.spriteFrameByName("it000.png")->getRect(), eng::Rect(50, 0, 4, 9));

    // Capture starts only now, so the message must come from the failed lookup and not from the
    // loads above.
    testing_support::LogCapture log;
    EXPECT_EQ(cache.spriteFrameByName("nothing.png"), nullptr);
    EXPECT_TRUE(log.Contains("nothing.png"));
}

TEST_F(SpriteFrameCacheTest, UnusedFramesGoAndTheirTextureCanThenGo) {
    WritePicture("pack.png", 16, 16);
    // Two 8 x 8 frames lie side by side; b.png ends at 8 + 8 = 16, exactly the picture's width,
    // which is still inside.
    const std::string frames =
        "<key>a.png</key><dict><key>x</key><real>0</real><key>y</key><real>0</real>"
        "<key>width</key><real>8</real><key>height</key><real>8</real></dict>"
        "<key>b.png</key><dict><key>x</key><real>8</real><key>y</key><real>0</real>"
        "<key>width</key><real>8</real><key>height</key><real>8</real></dict>";
    auto& cache = eng::SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(Write("pack.plist", Plist(frames, 0, "pack.png"))));
    eng::SpriteFrame* kept = cache.spriteFrameByName("b.png");
    // This second reference is what marks b.png as used; a.png has only the cache's and is
    // removed.
    kept->retain();
    cache.removeUnusedSpriteFrames();
    EXPECT_FALSE(cache.hasSpriteFrame("a.png"));
    EXPECT_TRUE(cache.hasSpriteFrame("b.png"));
    // The kept frame still holds the picture.
    eng::TextureCache::instance().removeUnusedTextures();
    EXPECT_EQ(eng::TextureCache::instance().getTextureCount(), 1u);
    // From here the cache holds the last reference, so `kept` must not be used once
    // removeSpriteFrames() has run. The frame then lets go of the texture, and the count can fall
    // to 0.
    kept->release();
    cache.removeSpriteFrames();
    eng::TextureCache::instance().removeUnusedTextures();
    EXPECT_EQ(eng::TextureCache::instance().getTextureCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, MalformedAtlasesAreRefusedWhole) {
    WritePicture("pack.png", 16, 16);
    const std::string good =
        "<key>ok.png</key><dict><key>x</key><real>0</real><key>y</key><real>0</real>"
        "<key>width</key><real>4</real><key>height</key><real>4</real></dict>";
    // The frame spans 14 to 18 across a picture only 16 wide.
    const std::string outside =
        "<key>far.png</key><dict><key>x</key><real>14</real><key>y</key><real>0</real>"
        "<key>width</key><real>4</real><key>height</key><real>4</real></dict>";
    // The rectangle text lacks its size pair and a closing brace, while the other fields are well
    // formed.
    const std::string badRect =
        "<key>bad.png</key><dict><key>frame</key><string>{{1,2}</string>"
        "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{1,1}</string></dict>";
    struct Case {
        const char* name;
        std::string text;
    };
    // In the third case the valid ok.png comes before far.png, so adding frames as they are read
    // would leave one behind. The last case has valid frames but names a picture that is never
    // written.
    const Case cases[] = {
        {"not xml", "<plist><dict>"},
        {"no frames", "<plist version=\"1.0\"><dict><key>metadata</key><dict/></dict></plist>"},
        {"frame outside the picture", Plist(good + outside, 0, "pack.png")},
        {"bad rectangle text", Plist(badRect, 2, "pack.png")},
        {"missing picture", Plist(good, 0, "absent.png")},
    };
    auto& cache = eng::SpriteFrameCache::instance();
    for (const Case& c : cases) {
        // A new capture for each case keeps one case's errors from satisfying the next.
        testing_support::LogCapture log;
        EXPECT_FALSE(cache.addSpriteFramesWithFile(Write("case.plist", c.text))) << c.name;
        EXPECT_TRUE(log.HasErrors()) << c.name;
        EXPECT_EQ(cache.getSpriteFrameCount(), 0u) << c.name;
    }
}

TEST(PlistTest, ValuesTextFormsAndData) {
    eng::PlistValue root;
    // The data text is broken by a newline, which decoding has to skip to give the "Hello"
    // expected below.
    ASSERT_TRUE(eng::PlistValue::parse(
        "<plist><dict><key>n</key><integer>12</integer><key>r</key><real>0.5</real><key>s</key>"
        "<string>7.25</string><key>t</key><true/><key>d</key><data>SGVs\nbG8=</data>"
        "<key>a</key><array><string>x</string><integer>2</integer></array></dict></plist>",
        "inline", &root));
    EXPECT_EQ(root.getInt("n"), 12);
    EXPECT_FLOAT_EQ(root.getFloat("r"), 0.5f);
    // The value is stored as a string element, and getFloat still converts it.
    EXPECT_FLOAT_EQ(root.getFloat("s"), 7.25f);
    EXPECT_TRUE(root.getBool("t"));
    EXPECT_EQ(root.getInt("missing", -3), -3);
    // Integers past the int range saturate instead of casting out of range.
    eng::PlistValue huge;
    ASSERT_TRUE(
        eng::PlistValue::parse("<plist><dict><key>up</key><real>9.5e56</real><key>down</key><integer>"
                               "-99999999999</integer><key>nan</key><real>nan</real></dict></plist>",
                               "inline", &huge));
    EXPECT_EQ(huge.getInt("up"), INT_MAX);
    EXPECT_EQ(huge.getInt("down"), INT_MIN);
    // NaN compares false with both limits, so clamping alone would not catch it; it has to give 0
    // by a rule of its own.
    EXPECT_EQ(huge.getInt("nan"), 0);
    const eng::PlistValue* data = root.find("d");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data->getData().begin(), data->getData().end()), "Hello");
    ASSERT_NE(root.find("a"), nullptr);
    EXPECT_EQ(root.find("a")->getChildren().size(), 2u);
    // Member order is the file's.
    EXPECT_EQ(root.getChildren().front().first, "n");

    eng::Rect rect;
    // Spaces after commas, fractions and negative sizes are all accepted; the parser judges the
    // form, not whether the rectangle makes sense.
    EXPECT_TRUE(eng::ParsePlistRect("{{1, 2.5}, {30,-4}}", &rect));
    EXPECT_EQ(rect, eng::Rect(1, 2.5f, 30, -4));
    // A flat pair is a valid point form but not a rectangle, which needs both nested pairs.
    EXPECT_FALSE(eng::ParsePlistRect("{1,2}", &rect));
    eng::Point point;
    EXPECT_FALSE(eng::ParsePlistPoint("{a,2}", &point));
}

}  // namespace
