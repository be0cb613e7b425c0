// Custom shader sprites: each of the nine programs read back under gles2 with a mask on unit 1 (and the
// second-coordinate array off again afterwards), a program that fails to build, the mask rectangle, the
// shader index and its default program, clones, the child helpers, registration, and the rebuild on a
// return to the foreground and after a lost GL context through the real boot.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/CAppDelegate.h"
#include "app/CStartup.h"
#include "effect/CCCustomSprite.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/TestApp.h"
#include "support/TestSupport.h"

namespace {

// Room for ten rows of 32 x 8 pixels, starting at (2, 2) and 10 apart: the nine programs and one
// plain sprite. The last row ends at y = 2 + 90 + 8 = 100.
constexpr int kWidth = 48;
constexpr int kHeight = 104;

// Channels from 0 to 255, colour before alpha, in the order readPixels delivers them. Plain ints
// keep the signed differences in Near simple.
struct Rgba {
    int r, g, b, a;
};

::testing::AssertionResult Near(const Rgba& actual, const Rgba& expected) {
    // Read-backs may round either way: one unit per channel.
    auto off = [](int x, int y) { return x - y > 1 || y - x > 1; };
    // A product such as 0.1824 x 255 = 46.5 may be read as 46 or 47, and both pass against an
    // expected 47.
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure() << "read (" << actual.r << ", " << actual.g << ", " << actual.b
                                             << ", " << actual.a << "), expected (" << expected.r << ", "
                                             << expected.g << ", " << expected.b << ", " << expected.a << ")";
    }
    return ::testing::AssertionSuccess();
}

// A row of premultiplied texels, nearest filtering so that each texel covers its own part of a sprite.
// Retained: masks are not held by the sprites using them.
eng::Texture2D* Strip(const std::vector<eng::Color4B>& texels) {
    // One row, four bytes a texel, in the order red, green, blue, alpha. The vector is only needed
    // until initWithData returns.
    std::vector<uint8_t> rgba;
    for (const eng::Color4B& c : texels) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    // Created with new and not put in the pool, so the caller owns the reference and has to
    // release it; the draw tests do that through Keep.
    eng::Texture2D* texture = new eng::Texture2D();
    EXPECT_TRUE(texture->initWithData(rgba.data(), static_cast<int>(texels.size()), 1, true));
    texture->setAliasTexParameters();
    return texture;
}

// Logic tests run on the null renderer with a lifecycle hub and the cache; the table starts empty.
class CCCustomSpriteTest : public ::testing::Test {
protected:
    // The mHub member is constructed before SetUp and destroyed after TearDown, so it is there for
    // as long as the sprite cache exists.
    void SetUp() override { CCCustomSprite::createShaderCache(); }
    void TearDown() override {
        // The cache goes before the pool is drained, so sprites still waiting in the pool are
        // destroyed without a cache to leave. The texture and shader caches are process-wide
        // singletons and are emptied last, so that the next test starts from nothing.
        CCCustomSpriteCache::Destroy();
        eng::AutoreleasePool::current().drain();
        eng::TextureCache::instance().removeAllTextures();
        eng::ShaderCache::instance().purge();
    }
    // The engine's own program for textured, coloured sprites, looked up afresh on each call
    // because TearDown purges the shader cache between tests.
    static eng::GLProgram* Standard() {
        return eng::ShaderCache::instance().getProgram(eng::ShaderCache::kPositionTextureColor);
    }
    CAppDelegateST mHub{CStartup::kDelegateListCapacity};
};

// Draw tests need compiled programs and pixels to read, so each one installs a GLES2 renderer with
// its own small frame. Frame size and design size are equal, which makes one scene unit one pixel
// and lets the tests compute read-back positions directly.
class CCCustomSpriteDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director& director = eng::Director::instance();
        director.reset();
        director.setFrameSize(eng::Size(kWidth, kHeight));
        director.setDesignResolutionSize(kWidth, kHeight, eng::ResolutionPolicy::ShowAll);
        // Fatal on failure: without a renderer neither the scene nor the read-backs below would
        // mean anything. It also has to come before createShaderCache, since GL programs can only
        // be built with a current context.
        ASSERT_TRUE(eng::ScreenRenderHook::install(eng::RendererKind::Gles2, kWidth, kHeight));
        // Transparent: a read-back then shows the fragment's own colour and alpha.
        eng::ScreenRenderHook::instance().setClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        mScene = eng::Scene::create();
        director.runWithScene(mScene);
        CCCustomSprite::createShaderCache();
    }
    void TearDown() override {
        CCCustomSpriteCache::Destroy();
        // Sprites still in the scene may point at these masks without holding them. No frame is
        // drawn between here and the director's reset, so the stale pointers are not used for
        // drawing.
        for (eng::Texture2D* texture : mTextures) texture->release();
        // Back to opaque black, so that the transparent clear colour does not carry over to later
        // tests.
        eng::ScreenRenderHook::instance().setClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        eng::Director::instance().reset();
        eng::ScreenRenderHook::uninstall();
        eng::AutoreleasePool::current().drain();
    }
    // Takes over the reference that Strip hands out; TearDown releases it. Returning the texture
    // lets the call wrap the creation.
    eng::Texture2D* Keep(eng::Texture2D* texture) {
        mTextures.push_back(texture);
        return texture;
    }
    // One whole director frame, so sprites are drawn through the ordinary scene walk and not by
    // calling draw directly.
    static void Frame() { eng::Director::instance().mainLoop(1.0f / 60.0f); }
    // Reads what the last Frame left behind, so it has to follow one. The coordinates are those of
    // the scene because both sizes are the same.
    static Rgba Pixel(int x, int y) {
        std::vector<uint8_t> pixel;
        eng::Renderer::get()->readPixels(x, y, 1, 1, &pixel);
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }

    eng::Scene* mScene = nullptr;
    std::vector<eng::Texture2D*> mTextures;
    CAppDelegateST mHub{CStartup::kDelegateListCapacity};
};

// Four-texel picture and mask drawn over 32 x 8 pixels: quarter k shows picture texel k and, at the first
// coordinates, mask texel k; the second coordinates take the mask's right half, so quarters 0 and 1 see
// mask texel 2 there and quarter 3 sees mask texel 3. Channels are multiples of 51 (0.2).
TEST_F(CCCustomSpriteDrawTest, EachProgramDrawsItsFormulaWithTheMaskOnUnitOne) {
    // Texel 1 is fully transparent, so in quarter 1 every program has to leave the cleared
    // background. Texel 3 is premultiplied 0.6 in all channels, which tells a formula that uses
    // texel alpha apart from one that does not.
    eng::Texture2D* picture =
        Keep(Strip({{255, 255, 255, 255}, {0, 0, 0, 0}, {255, 255, 255, 255}, {153, 153, 153, 153}}));
    // Each visible texel has a colour of its own, so the hue of a read-back tells which mask texel
    // was sampled: red for 0, blue for 2, green for 3. Their alphas of 1, 0.6 and 0.4 also tell
    // the strengths apart.
    eng::Texture2D* mask = Keep(Strip({{255, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 153, 153}, {0, 102, 0, 102}}));
    const eng::Color3B yellow(255, 255, 0);
    const eng::Color3B white(255, 255, 255);
    const eng::Color3B halfRed(128, 255, 255);  // red 0.5: the threshold of program 8
    // Quarter 2 is not compared; its picture texel is the same white as quarter 0.
    struct Case {
        int index;
        eng::Color3B color;
        Rgba quarter0, quarter1, quarter3;
    };
    // Worked for quarter 3 with texel 0.6 and yellow. Program 0 gives red 0.6 x 0.4 + 1 x 0.6 =
    // 0.84, or 214, and blue 0.6 x 0.4 = 0.24, or 61. Program 7 first cuts by mask alpha 0.4 to
    // 0.24, then tints by that: red 0.24 x 0.76 + 0.24 = 0.42, or 108, and blue 0.18, or 47.
    // Program 3 scales only alpha, 0.6 x 0.4 = 0.24, and leaves the colour at 153.
    const Case cases[] = {
        // Tint by colour alpha x texel alpha.
        {0, yellow, {255, 255, 0, 255}, {0, 0, 0, 0}, {214, 214, 61, 153}},
        // The mask at the first coordinates: red in quarter 0.
        {1, yellow, {255, 0, 0, 255}, {0, 0, 0, 0}, {0, 61, 0, 61}},
        // The mask at the second coordinates: blue in quarter 0, so yellow x blue leaves black.
        {2, yellow, {0, 0, 0, 153}, {0, 0, 0, 0}, {0, 61, 0, 61}},
        {3, yellow, {255, 255, 255, 153}, {0, 0, 0, 0}, {153, 153, 153, 61}},
        // The picture cut by the mask's alpha, without the vertex colour.
        {4, yellow, {153, 153, 153, 153}, {0, 0, 0, 0}, {61, 61, 61, 61}},
        {5, yellow, {153, 153, 0, 153}, {0, 0, 0, 0}, {61, 61, 0, 61}},
        // Picture from the mask unit, shape from the sprite's texture (quarter 1 is transparent there).
        {6, white, {0, 0, 153, 153}, {0, 0, 0, 0}, {0, 61, 0, 61}},
        // Tint through the mask: the cut picture, then the tint by its alpha.
        {7, yellow, {214, 214, 61, 153}, {0, 0, 0, 0}, {108, 108, 47, 61}},
        // Mask alpha 0.6 passes the vertex red of 0.5, 0.4 does not.
        {8, halfRed, {153, 153, 153, 153}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    // All nine sprites share one frame, so state that one program leaves behind, such as a texture
    // unit or a vertex array, would show in the rows drawn after it.
    for (const Case& c : cases) {
        CCCustomSprite* sprite = CCCustomSprite::createWithTexture(picture);
        sprite->setAnchorPoint(eng::Point(0, 0));
        sprite->setPosition(eng::Point(2, 2 + 10 * c.index));
        // The picture is 4 x 1 texels, so a scale of 8 gives the 32 x 8 pixels, with 8 pixels to
        // each quarter.
        sprite->setScale(8.0f);
        sprite->setColor(c.color);
        sprite->setShaderIndex(c.index);
        // A program that fails to build leaves the index at none, so stop here and not at a
        // confusing colour mismatch later.
        ASSERT_EQ(sprite->getShaderIndex(), c.index);
        sprite->setMaskTexture(mask);
        // The right half of the mask, u from 0.5 to 1. The centre of quarter 0 lands at 0.5 +
        // 0.125 x 0.5 = 0.5625, inside texel 2, and that of quarter 3 at 0.9375, inside texel 3.
        sprite->setTextureCoords2f(eng::Rect(0.5f, 0.0f, 0.5f, 1.0f));
        mScene->addChild(sprite);
    }
    // Drawn last, after program 8 used the second-coordinate array.
    eng::Sprite* plain = eng::Sprite::createWithTexture(picture);
    plain->setAnchorPoint(eng::Point(0, 0));
    plain->setPosition(eng::Point(2, 2 + 10 * CCCustomSprite::kShaderCount));
    plain->setScale(8.0f);
    plain->setColor(yellow);
    mScene->addChild(plain);
    Frame();
    for (const Case& c : cases) {
        // Centres of the quarters: a sprite starts at x = 2 and each quarter is 8 wide, giving 6,
        // 14 and 30; the row's centre is 4 above its lower edge. Sampling there keeps clear of the
        // texel borders.
        const int y = 6 + 10 * c.index;
        EXPECT_TRUE(Near(Pixel(6, y), c.quarter0)) << "program " << c.index << ", quarter 0";
        EXPECT_TRUE(Near(Pixel(14, y), c.quarter1)) << "program " << c.index << ", quarter 1";
        EXPECT_TRUE(Near(Pixel(30, y), c.quarter3)) << "program " << c.index << ", quarter 3";
    }
    const int plainY = 6 + 10 * CCCustomSprite::kShaderCount;
    // An engine sprite simply multiplies: white by yellow is yellow, and 0.6 grey by yellow is
    // 153, 153, 0 with alpha 153.
    EXPECT_TRUE(Near(Pixel(6, plainY), {255, 255, 0, 255}));
    EXPECT_TRUE(Near(Pixel(30, plainY), {153, 153, 0, 153}));
    // Starts as GL_TRUE so that a query which wrote nothing would fail the check.
    GLint enabled = GL_TRUE;
    glGetVertexAttribiv(eng::GLProgram::kVertexAttribTexCoords2, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, GL_FALSE);
    // The static flag mirrors the GL state just queried. If the two disagreed, a later draw could
    // skip switching the array on or off.
    EXPECT_FALSE(CCCustomSprite::s_bVertexAttribTexCoords2);
}

TEST_F(CCCustomSpriteDrawTest, AProgramThatFailsToLinkStaysFailedAndItsSpritesKeepTheirDefault) {
    // Declared before the first use of program 4, so that the link error is captured.
    testing_support::LogCapture log;
    // The table is global, so the pointer is kept and put back further down. The checks in between
    // are all non-fatal, which means the restoring line is reached even when one of them fails.
    const char* const original = gShaderSet[4].pFragmentSource;
    // A varying the vertex stage never writes: compiles, cannot link.
    gShaderSet[4].pFragmentSource =
        "varying lowp vec4 v_missing;\nvoid main() { gl_FragColor = v_missing; }\n";
    CCCustomSprite* sprite = CCCustomSprite::create();
    eng::GLProgram* const initial = sprite->getShaderProgram();
    // The cache was made in SetUp with the sound source still in place, so the error expected in
    // the log shows that a program is built only when first asked for.
    sprite->setShaderIndex(4);
    EXPECT_EQ(sprite->getShaderIndex(), CCCustomSprite::kShaderIndexNone);
    EXPECT_EQ(sprite->getShaderProgram(), initial);
    EXPECT_TRUE(log.Contains("link failed"));
    gShaderSet[4].pFragmentSource = original;
    // The good source is back by now, so a null program 4 can only come from the remembered
    // failure. Program 5 shows that the reset leaves the other entries usable.
    CCCustomSprite::resetShader();
    EXPECT_EQ(CCCustomSprite::getCustomShaderProgram(4), nullptr);
    EXPECT_NE(CCCustomSprite::getCustomShaderProgram(5), nullptr);
}

TEST_F(CCCustomSpriteTest, TheMaskRectangleFollowsTheClipAndTheFlag) {
    CCCustomSprite* sprite = CCCustomSprite::create();
    // With its corner at (25, 50), the sprite covers the middle half of the 100 x 200 clip in both
    // directions: 25 / 100 = 0.25 to 75 / 100 = 0.75 across, 50 / 200 = 0.25 to 150 / 200 = 0.75
    // up.
    sprite->setContentSize(eng::Size(50, 100));
    sprite->setAnchorPoint(eng::Point(0, 0));
    sprite->setPosition(eng::Point(25, 50));
    const eng::Rect clip(0, 0, 100, 200);
    struct Case {
        bool flag;
        float vTop, vBottom;
    };
    // The flag only exchanges v between top and bottom; u is the same in both cases. With false
    // the top edge gets the smaller v, as for a texture whose first row is at the top.
    for (Case c : {Case{false, 0.25f, 0.75f}, Case{true, 0.75f, 0.25f}}) {
        sprite->setTextureCoords2fFromClipRect(clip, c.flag);
        const _ccV3F_C4B_T2F_T2F_Quad& quad = sprite->getExtendedQuad();
        EXPECT_FLOAT_EQ(quad.tl.texCoords2.u, 0.25f) << c.flag;
        EXPECT_FLOAT_EQ(quad.bl.texCoords2.u, 0.25f) << c.flag;
        EXPECT_FLOAT_EQ(quad.tr.texCoords2.u, 0.75f) << c.flag;
        EXPECT_FLOAT_EQ(quad.br.texCoords2.u, 0.75f) << c.flag;
        EXPECT_FLOAT_EQ(quad.tl.texCoords2.v, c.vTop) << c.flag;
        EXPECT_FLOAT_EQ(quad.tr.texCoords2.v, c.vTop) << c.flag;
        EXPECT_FLOAT_EQ(quad.bl.texCoords2.v, c.vBottom) << c.flag;
        EXPECT_FLOAT_EQ(quad.br.texCoords2.v, c.vBottom) << c.flag;
    }
    // Into the mask's area at (0.5, 0.5, 0.5, 0.25) of the texture.
    eng::Rect sub =
        CCCustomSprite::calcSpriteMaskRect(clip, eng::Rect(0.5f, 0.5f, 0.5f, 0.25f), sprite, false);
    // The fractions of the clip are scaled into the area: across 0.5 + 0.25 x 0.5 = 0.625 and 0.5
    // + 0.75 x 0.5 = 0.875, down 0.5 + 0.25 x 0.25 = 0.5625 and 0.5 + 0.75 x 0.25 = 0.6875.
    EXPECT_FLOAT_EQ(sub.getMinX(), 0.625f);
    EXPECT_FLOAT_EQ(sub.getMaxX(), 0.875f);
    EXPECT_FLOAT_EQ(sub.getMinY(), 0.5625f);
    EXPECT_FLOAT_EQ(sub.getMaxY(), 0.6875f);

    testing_support::LogCapture log;
    // A clip of zero width would be a divisor of zero; it gives an empty rectangle, as a null
    // sprite does.
    EXPECT_EQ(CCCustomSprite::calcSpriteMaskRect(eng::Rect(0, 0, 0, 200), sprite, false), eng::Rect());
    EXPECT_EQ(CCCustomSprite::calcSpriteMaskRect(clip, nullptr, true), eng::Rect());
    EXPECT_TRUE(log.HasErrors());
}

TEST_F(CCCustomSpriteTest, ANegativeIndexRestoresTheProgramAfterCreationAndRepeatsDoNothing) {
    CCCustomSprite* sprite = CCCustomSprite::create();
    eng::GLProgram* const initial = sprite->getShaderProgram();
    EXPECT_EQ(sprite->getShaderIndex(), CCCustomSprite::kShaderIndexNone);
    // A null default stands for the standard program, so the sprite's actual program has to be
    // compared separately.
    EXPECT_EQ(sprite->getDefaultShaderProgram(), nullptr);  // the engine's standard program
    EXPECT_EQ(initial, Standard());

    sprite->setShaderIndex(3);
    EXPECT_EQ(sprite->getShaderIndex(), 3);
    EXPECT_EQ(sprite->getShaderProgram(), CCCustomSprite::getCustomShaderProgram(3));
    EXPECT_NE(sprite->getShaderProgram(), initial);
    // The second round asks for the default while it is already set, and has to leave the sprite
    // as it is.
    for (int repeat = 0; repeat < 2; ++repeat) {
        sprite->setShaderIndex(-1);
        EXPECT_EQ(sprite->getShaderIndex(), CCCustomSprite::kShaderIndexNone);
        EXPECT_EQ(sprite->getShaderProgram(), initial);
    }
    // Outside the table: the default program and no index.
    sprite->setShaderIndex(6);
    // Valid indices run from 0 to kShaderCount - 1, so this is the first one past the end.
    sprite->setShaderIndex(CCCustomSprite::kShaderCount);
    EXPECT_EQ(sprite->getShaderIndex(), CCCustomSprite::kShaderIndexNone);
    EXPECT_EQ(sprite->getShaderProgram(), initial);
    sprite->setShaderIndex(-7);
    EXPECT_EQ(sprite->getShaderIndex(), CCCustomSprite::kShaderIndexNone);
    // One program per entry, shared by every sprite.
    CCCustomSprite* other = CCCustomSprite::create();
    other->setShaderIndex(3);
    sprite->setShaderIndex(3);
    EXPECT_EQ(other->getShaderProgram(), sprite->getShaderProgram());
}

// The source gets a non-default value for each property, so a clone that forgot to copy one, or
// copied one too many, cannot match by chance.
TEST_F(CCCustomSpriteTest, ACloneCopiesTheGeometryOnly) {
    eng::Texture2D* texture = eng::MakeAutoreleased<eng::Texture2D>();
    // Null pixels: only the size of the texture matters here, since nothing is drawn.
    ASSERT_TRUE(texture->initWithData(nullptr, 16, 8, true));
    CCCustomSprite* source = CCCustomSprite::createWithTexture(texture);
    // The content size of 10 x 7 fits neither 6 x 4 nor its rotated 4 x 6, so the clone has to
    // copy it and cannot work it out from the rectangle.
    source->setTextureRect(eng::Rect(2, 1, 6, 4), true, eng::Size(10, 7));
    source->setScaleX(2.0f);
    source->setScaleY(-0.5f);
    source->setFlipX(true);
    source->setFlipY(true);
    source->setRotation(30.0f);
    source->setAnchorPoint(eng::Point(0.25f, 1.0f));
    source->setPosition(eng::Point(40, -3));
    source->setColor(eng::Color3B(10, 20, 30));
    source->setOpacity(99);
    source->setShaderIndex(4);
    source->setMaskTexture(texture);
    source->setTag(5);

    CCCustomSprite* clone = CCCustomSprite::createClone(source);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getTexture(), texture);
    EXPECT_EQ(clone->getTextureRect(), eng::Rect(2, 1, 6, 4));
    EXPECT_TRUE(clone->isTextureRectRotated());
    EXPECT_EQ(clone->getContentSize(), eng::Size(10, 7));
    EXPECT_FLOAT_EQ(clone->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(clone->getScaleY(), -0.5f);
    EXPECT_TRUE(clone->isFlipX());
    EXPECT_TRUE(clone->isFlipY());
    EXPECT_FLOAT_EQ(clone->getRotation(), 30.0f);
    EXPECT_EQ(clone->getAnchorPoint(), eng::Point(0.25f, 1.0f));
    EXPECT_EQ(clone->getPosition(), eng::Point(40, -3));
    // Same corners as the source: the quads agree vertex by vertex.
    EXPECT_EQ(clone->getQuad().tl.texCoords.u, source->getQuad().tl.texCoords.u);
    EXPECT_EQ(clone->getQuad().br.vertices.x, source->getQuad().br.vertices.x);

    // From here on the clone has to look like a newly created sprite: colour, opacity, shader,
    // mask and tag stay with the source.
    EXPECT_EQ(clone->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(clone->getOpacity(), 255);
    EXPECT_EQ(clone->getShaderIndex(), CCCustomSprite::kShaderIndexNone);
    EXPECT_EQ(clone->getMaskTexture(), nullptr);
    EXPECT_EQ(clone->getTag(), eng::Node::kInvalidTag);
    // A clone joins the cache like any other sprite; otherwise a program rebuild would pass it by.
    EXPECT_TRUE(clone->isRegistered());
    EXPECT_EQ(CCCustomSprite::createClone(nullptr), nullptr);
}

TEST_F(CCCustomSpriteTest, ChildHelpersSkipTheIgnoredTagAndOtherNodes) {
    eng::Texture2D* mask = eng::MakeAutoreleased<eng::Texture2D>();
    ASSERT_TRUE(mask->initWithData(nullptr, 4, 4, true));
    eng::Node* parent = eng::Node::create();
    CCCustomSprite* five = CCCustomSprite::create();
    CCCustomSprite* two = CCCustomSprite::create();
    CCCustomSprite* ignored = CCCustomSprite::create();
    eng::Sprite* engineSprite = eng::Sprite::create();
    parent->addChild(five, 0, 5);
    parent->addChild(two, 0, 2);
    parent->addChild(ignored, 0, CCCustomSprite::kTagIgnoreShader);
    // Tag 3 is a valid shader index, so this child is passed over for its type and not for its
    // tag.
    parent->addChild(engineSprite, 0, 3);
    for (CCCustomSprite* sprite : {five, two, ignored}) {
        // The same placement for all three, again the middle half of the clip, so that the mask
        // coordinates expected below are 0.25 and 0.75 before any scaling into a sub-area.
        sprite->setContentSize(eng::Size(50, 100));
        sprite->setAnchorPoint(eng::Point(0, 0));
        sprite->setPosition(eng::Point(25, 50));
    }
    eng::GLProgram* const standard = Standard();
    const eng::Rect clip(0, 0, 100, 200);
    const eng::Rect sub(0.0f, 0.0f, 0.5f, 0.5f);

    // Each child's own tag serves as its shader index: 5 for one, 2 for the other.
    CCCustomSprite::setShaderChildByTag(parent, mask, clip, false);
    EXPECT_EQ(five->getShaderIndex(), 5);
    EXPECT_EQ(five->getShaderProgram(), CCCustomSprite::getCustomShaderProgram(5));
    EXPECT_EQ(two->getShaderIndex(), 2);
    EXPECT_EQ(two->getMaskTexture(), mask);
    EXPECT_FLOAT_EQ(two->getExtendedQuad().br.texCoords2.v, 0.75f);

    CCCustomSprite::setShaderChildByTag(parent, mask, clip, sub, true);
    // The flag turns the bottom v into 0.25, and the sub-area halves it to 0.125.
    EXPECT_FLOAT_EQ(two->getExtendedQuad().br.texCoords2.v, 0.125f);

    CCCustomSprite::setShaderChild(parent, 7, mask, clip, true);
    EXPECT_EQ(five->getShaderIndex(), 7);
    EXPECT_FLOAT_EQ(five->getExtendedQuad().br.texCoords2.v, 0.25f);
    CCCustomSprite::setShaderChild(parent, 8, mask, clip, sub, false);
    EXPECT_EQ(two->getShaderIndex(), 8);
    // The right edge at 0.75 of the clip is halved by the sub-area to 0.375.
    EXPECT_FLOAT_EQ(two->getExtendedQuad().tr.texCoords2.u, 0.375f);

    CCCustomSprite::setColorChild(parent, eng::Color3B(1, 2, 3), 0.5f);
    EXPECT_EQ(five->getColor(), eng::Color3B(1, 2, 3));
    // 0.5 x 255 = 127.5 is cut to 127, not rounded up.
    EXPECT_EQ(five->getOpacity(), 127);
    // Twice full opacity would be 510, which does not fit a byte; it is limited to 255.
    CCCustomSprite::setColorChild(parent, eng::Color3B(1, 2, 3), 2.0f);
    EXPECT_EQ(two->getOpacity(), 255);

    // The short form takes no mask, and that also clears the one set by the earlier calls.
    CCCustomSprite::setShaderChild(parent, 1);
    EXPECT_EQ(five->getShaderIndex(), 1);
    EXPECT_EQ(five->getMaskTexture(), nullptr);

    // The tagged-out child and the engine sprite never changed.
    EXPECT_EQ(ignored->getShaderIndex(), CCCustomSprite::kShaderIndexNone);
    EXPECT_EQ(ignored->getShaderProgram(), standard);
    EXPECT_EQ(ignored->getMaskTexture(), nullptr);
    EXPECT_EQ(ignored->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(ignored->getOpacity(), 255);
    EXPECT_FLOAT_EQ(ignored->getExtendedQuad().br.texCoords2.v, 0.0f);
    EXPECT_EQ(engineSprite->getShaderProgram(), standard);
    EXPECT_EQ(engineSprite->getColor(), eng::Color3B(255, 255, 255));
    // A null parent is accepted and does nothing.
    CCCustomSprite::setShaderChild(nullptr, 1);
}

TEST_F(CCCustomSpriteTest, EveryCreateFormRegistersUntilDestroyed) {
    testing_support::TempDir dir;
    eng::Image picture;
    ASSERT_TRUE(picture.initWithRgba(2, 2, std::vector<uint8_t>(2 * 2 * 4, 255), false));
    ASSERT_TRUE(picture.saveToPng(dir.File("mark.png")));
    CCCustomSpriteCache* cache = CCCustomSpriteCache::mpInstance;
    ASSERT_NE(cache, nullptr);
    // A second call must keep the existing cache, or the sprites registered with the first one
    // would be lost to later rebuilds.
    CCCustomSprite::createShaderCache();
    EXPECT_EQ(CCCustomSpriteCache::mpInstance, cache);

    CCCustomSprite* empty = CCCustomSprite::create();
    CCCustomSprite* fromFile = CCCustomSprite::create(dir.File("mark.png").c_str());
    ASSERT_NE(fromFile, nullptr);
    CCCustomSprite* fromTexture = CCCustomSprite::createWithTexture(fromFile->getTexture());
    CCCustomSprite* clone = CCCustomSprite::createClone(fromFile);
    // Registration keeps the order of creation, and each form enters a sprite once.
    EXPECT_EQ(cache->GetSprites(), (std::vector<CCCustomSprite*>{empty, fromFile, fromTexture, clone}));
    {
        testing_support::LogCapture log;
        // A failed load returns null; the list is compared again below, where a half-made sprite
        // would show.
        EXPECT_EQ(CCCustomSprite::create(dir.File("missing.png").c_str()), nullptr);
        EXPECT_TRUE(log.Contains("cannot be read"));
    }
    // The extra reference carries this one sprite over the drain. The others are held by the pool
    // alone, so they are destroyed and take themselves off the list.
    fromTexture->retain();
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(cache->GetSprites(), (std::vector<CCCustomSprite*>{fromTexture}));
    fromTexture->release();
    EXPECT_TRUE(cache->GetSprites().empty());

    // Without the cache: made, logged, and nothing to leave later.
    CCCustomSpriteCache::Destroy();
    testing_support::LogCapture log;
    CCCustomSprite* orphan = CCCustomSprite::create();
    EXPECT_FALSE(orphan->isRegistered());
    EXPECT_TRUE(log.Contains("no custom sprite cache"));
}

// Through the real boot: the start-up made the cache, so the foreground list and the renderer's re-init
// after a lost context both rebuild the programs.
TEST(CCCustomSpriteBootTest, ForegroundAndALostContextRebuildTheProgramsOfRegisteredSprites) {
    testing_support::TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CSceneBase>);
    testing_support::TestApp app;
    app.Boot();
    ASSERT_TRUE(app.StepUntilScene(CStartup::kBootSceneKey, 3));
    ASSERT_NE(CCCustomSpriteCache::mpInstance, nullptr);

    CCCustomSprite* masked = CCCustomSprite::create();
    CCCustomSprite* plain = CCCustomSprite::create();
    // Neither sprite is added to the scene, so without these references the pool would free them
    // as the app runs its frames.
    masked->retain();
    plain->retain();
    masked->setShaderIndex(4);
    eng::GLProgram* const standard = plain->getShaderProgram();
    // The GL name is kept as a plain number, because the program object may be replaced by the
    // rebuild and must not be read afterwards.
    GLuint oldName = masked->getShaderProgram()->getProgram();

    // The order matters: the second pass starts from the program the first one rebuilt, so both
    // ways of rebuilding are tested on the same two sprites.
    for (const char* when : {"foreground", "new context"}) {
        if (std::string(when) == "foreground") {
            app.Background();
            app.Foreground();
        } else {
            ASSERT_TRUE(eng::Renderer::get()->recreateContext());
            // Recreating the context alone is not enough; booting again runs the renderer's
            // re-init, which builds the programs anew.
            app.Boot();
        }
        eng::GLProgram* rebuilt = CCCustomSprite::getCustomShaderProgram(4);
        ASSERT_NE(rebuilt, nullptr) << when;
        EXPECT_NE(rebuilt->getProgram(), oldName) << when;
        EXPECT_EQ(masked->getShaderIndex(), 4) << when;
        // The sprite has to be moved to the new program. An unchanged index with an old program
        // pointer would draw with a program that is gone.
        EXPECT_EQ(masked->getShaderProgram(), rebuilt) << when;
        EXPECT_EQ(plain->getShaderIndex(), CCCustomSprite::kShaderIndexNone) << when;
        EXPECT_EQ(plain->getShaderProgram(), standard) << when;
        // Each pass compares with the name from the pass before it, so the second one also proves
        // a new build.
        oldName = rebuilt->getProgram();
    }
    masked->release();
    plain->release();
}

}  // namespace
