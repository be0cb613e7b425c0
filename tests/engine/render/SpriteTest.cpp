// Sprites, batch nodes, nine-slice sprites and colour layers: their quads under the null back-end, and
// what they draw under gles2 through the director's frame.
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/RenderFiles.h"
#include "engine/render/RenderHook.h"
#include "engine/render/RenderShowcase.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "support/TestSupport.h"

namespace {

using render_test::Gles2SceneTest;
using render_test::NearColor;
using render_test::NullSceneTest;
using render_test::ReadPixel;

// A texture from rows of colours, top row first.
eng::Texture2D* MakeTexture(int width, int height, const std::vector<eng::Color4B>& pixels) {
    std::vector<uint8_t> bytes;
    for (const eng::Color4B& c : pixels) bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    auto* texture = new eng::Texture2D();
    texture->initWithData(bytes.data(), width, height, true);
    texture->autorelease();
    return texture;
}

const eng::Color4B kRed(255, 0, 0, 255);
const eng::Color4B kBlue(0, 0, 255, 255);
const eng::Color4B kGreen(0, 255, 0, 255);
const eng::Color4B kWhite(255, 255, 255, 255);

TEST_F(NullSceneTest, QuadCornersFollowRectRotationFlipsAndTrim) {
    eng::Texture2D* texture = MakeTexture(4, 2, std::vector<eng::Color4B>(8, kWhite));
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture, eng::Rect(1, 0, 2, 2));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(texture->getReferenceCount(), 2u);  // the autorelease pool and the sprite
    const eng::Quad& q = sprite->getQuad();
    EXPECT_EQ(sprite->getContentSize(), eng::Size(2, 2));
    // Corner order top-left, bottom-left, top-right, bottom-right.
    EXPECT_FLOAT_EQ(q.tl.vertices.y, 2.0f);
    EXPECT_FLOAT_EQ(q.bl.vertices.y, 0.0f);
    EXPECT_FLOAT_EQ(q.tr.vertices.x, 2.0f);
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 0.25f);
    EXPECT_FLOAT_EQ(q.tr.texCoords.u, 0.75f);
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0.0f);
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, 1.0f);

    sprite->setFlipX(true);
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 0.75f);
    EXPECT_FLOAT_EQ(q.tr.texCoords.u, 0.25f);
    sprite->setFlipX(false);
    sprite->setFlipY(true);
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, 1.0f);
    sprite->setFlipY(false);

    // A rotated rectangle of 1 x 2 lies 2 across and 1 down in the texture, turned clockwise.
    sprite->setTextureRect(eng::Rect(0, 0, 1, 2), true, eng::Size(3, 4));
    EXPECT_EQ(sprite->getContentSize(), eng::Size(3, 4));
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 0.5f);
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0.0f);
    EXPECT_FLOAT_EQ(q.bl.texCoords.u, 0.0f);
    EXPECT_FLOAT_EQ(q.br.texCoords.v, 0.5f);
    // Trimmed into the middle of the untrimmed size.
    EXPECT_FLOAT_EQ(q.bl.vertices.x, 1.0f);
    EXPECT_FLOAT_EQ(q.bl.vertices.y, 1.0f);
    EXPECT_FLOAT_EQ(q.tr.vertices.x, 2.0f);
    EXPECT_FLOAT_EQ(q.tr.vertices.y, 3.0f);

    // Opacity scales the colour of a premultiplied texture's quad.
    sprite->setColor(eng::Color3B(255, 128, 0));
    sprite->setOpacity(128);
    EXPECT_EQ(q.br.colors, eng::Color4B(128, 64, 0, 128));
    sprite->setOpacityModifyRGB(false);
    EXPECT_EQ(q.br.colors, eng::Color4B(255, 128, 0, 128));
}

TEST_F(NullSceneTest, MissingPictureGivesAnEmptySpriteThatDrawsNothing) {
    testing_support::LogCapture log;
    eng::Sprite* sprite = eng::Sprite::create("no/such/picture.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_TRUE(log.HasErrors());
    scene()->addChild(sprite);
    eng::Renderer::get()->resetStats();
    StepFrame();
    EXPECT_EQ(eng::Renderer::get()->getStats().drawCalls, 0u);
    EXPECT_NE(eng::Scale9Sprite::create("no/such/picture.png"), nullptr);
}

TEST_F(NullSceneTest, BatchTakesOnlySpritesOfItsTextureAndDrawsThemOnce) {
    eng::Texture2D* texture = MakeTexture(2, 2, std::vector<eng::Color4B>(4, kWhite));
    eng::SpriteBatchNode* batch = eng::SpriteBatchNode::createWithTexture(texture, 200);
    scene()->addChild(batch);
    for (int i = 0; i < 5; ++i) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
        sprite->setPosition(eng::Point(10.0f * i, 5.0f));
        batch->addChild(sprite, 0, i);
        EXPECT_EQ(sprite->getBatchNode(), batch);
    }
    testing_support::LogCapture log;
    batch->addChild(eng::Sprite::createWithTexture(MakeTexture(1, 1, {kRed})));
    batch->addChild(eng::Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 5u);
    EXPECT_TRUE(log.HasErrors());
    batch->getChildByTag(2)->setVisible(false);

    eng::Renderer::get()->resetStats();
    StepFrame();
    EXPECT_EQ(eng::Renderer::get()->getStats().drawCalls, 1u);
    EXPECT_EQ(batch->getQuadCount(), 4u);
}

TEST_F(NullSceneTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    eng::Texture2D* texture = MakeTexture(4, 4, std::vector<eng::Color4B>(16, kWhite));
    eng::SpriteFrame* frame = eng::SpriteFrame::createWithTexture(texture, eng::Rect(0, 0, 4, 4));
    // A band 2 pixels high across the middle, as a stretched line uses.
    eng::Scale9Sprite* line = eng::Scale9Sprite::createWithSpriteFrame(frame, eng::Rect(0, 1, 4, 2));
    ASSERT_NE(line, nullptr);
    line->setPreferredSize(eng::Size(4, 40));
    EXPECT_EQ(line->getOriginalSize(), eng::Size(4, 4));
    // No left or right band: three rows of one quad.
    ASSERT_EQ(line->getQuads().size(), 3u);
    const eng::Quad& top = line->getQuads()[0];
    const eng::Quad& middle = line->getQuads()[1];
    EXPECT_FLOAT_EQ(top.tl.vertices.y, 40.0f);
    EXPECT_FLOAT_EQ(top.bl.vertices.y, 39.0f);
    EXPECT_FLOAT_EQ(middle.bl.vertices.y, 1.0f);
    // The stretched band samples half a texel inside its edges (rows 1.5 to 2.5 of 4).
    EXPECT_FLOAT_EQ(middle.tl.texCoords.v, 1.5f / 4.0f);
    EXPECT_FLOAT_EQ(middle.bl.texCoords.v, 2.5f / 4.0f);
    EXPECT_FLOAT_EQ(top.bl.texCoords.v, 0.25f);
}

TEST_F(Gles2SceneTest, SpritesDrawWithTheirBlendFunctionsOverAColourLayer) {
    scene()->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 255, 255)));
    // Left half opaque red, right half half-transparent (premultiplied) green.
    eng::Texture2D* texture = MakeTexture(2, 1, {kRed, eng::Color4B(0, 128, 0, 128)});
    texture->setAliasTexParameters();
    struct Case {
        eng::BlendFunc blend;
        render_test::Rgba left, right;
    };
    const Case cases[] = {
        {eng::BlendFunc::AlphaPremultiplied(), {255, 0, 0, 255}, {0, 128, 127, 255}},
        {{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA}, {0, 0, 0, 0}, {0, 0, 127, 127}},
        {{GL_ONE, GL_ONE}, {255, 0, 255, 255}, {0, 128, 255, 255}},
    };
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
    sprite->setScale(16.0f);
    sprite->setPosition(eng::Point(32, 32));
    scene()->addChild(sprite);
    for (const Case& c : cases) {
        sprite->setBlendFunc(c.blend);
        StepFrame();
        EXPECT_TRUE(NearColor(ReadPixel(20, 32), c.left, 2)) << c.blend.src << "/" << c.blend.dst;
        EXPECT_TRUE(NearColor(ReadPixel(44, 32), c.right, 2)) << c.blend.src << "/" << c.blend.dst;
        EXPECT_TRUE(NearColor(ReadPixel(2, 2), {0, 0, 255, 255})) << "layer outside the sprite";
    }
    // Flipped, red shows on the right.
    sprite->setBlendFunc(eng::BlendFunc::Disable());
    sprite->setFlipX(true);
    StepFrame();
    EXPECT_TRUE(NearColor(ReadPixel(44, 32), {255, 0, 0, 255}));
}

TEST_F(Gles2SceneTest, RotatedFrameAndBatchShowThePictureUpright) {
    // The 1 x 2 picture (red over blue) stored turned clockwise: blue left, red right.
    eng::Texture2D* atlas = MakeTexture(2, 1, {kBlue, kRed});
    atlas->setAliasTexParameters();
    eng::SpriteBatchNode* batch = eng::SpriteBatchNode::createWithTexture(atlas);
    scene()->addChild(batch);
    eng::Sprite* sprite = eng::Sprite::createWithTexture(atlas, eng::Rect(0, 0, 1, 2), true);
    sprite->setScale(16.0f);
    sprite->setPosition(eng::Point(32, 32));
    batch->addChild(sprite);
    StepFrame();
    EXPECT_TRUE(NearColor(ReadPixel(32, 40), {255, 0, 0, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(32, 24), {0, 0, 255, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(20, 32), {0, 0, 0, 255}));
}

TEST_F(Gles2SceneTest, NineSliceStretchesOnlyItsCentre) {
    // 3 x 3 picture: green border, red centre pixel.
    std::vector<eng::Color4B> pixels(9, kGreen);
    pixels[4] = kRed;
    eng::Texture2D* texture = MakeTexture(3, 3, pixels);
    texture->setAliasTexParameters();
    eng::Scale9Sprite* panel = eng::Scale9Sprite::createWithSpriteFrame(
        eng::SpriteFrame::createWithTexture(texture, eng::Rect(0, 0, 3, 3)), eng::Rect(1, 1, 1, 1));
    panel->setPreferredSize(eng::Size(40, 20));
    panel->setAnchorPoint(eng::Point(0, 0));
    panel->setPosition(eng::Point(10, 10));
    scene()->addChild(panel);
    StepFrame();
    // Borders stay one pixel wide: (10, 10) and (49, 29) are corners, (11, 11) to (48, 28) is centre.
    EXPECT_TRUE(NearColor(ReadPixel(10, 20), {0, 255, 0, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(49, 20), {0, 255, 0, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(30, 29), {0, 255, 0, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(11, 11), {255, 0, 0, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(48, 28), {255, 0, 0, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(50, 20), {0, 0, 0, 255}));
}

TEST_F(Gles2SceneTest, ContextLossPathRebuildsProgramsAndReloadsPictures) {
    testing_support::TempDir dir;
    eng::Image picture;
    std::vector<uint8_t> red;
    for (int i = 0; i < 4; ++i) red.insert(red.end(), {255, 0, 0, 255});
    ASSERT_TRUE(picture.initWithRgba(2, 2, red, false));
    ASSERT_TRUE(picture.saveToPng(dir.File("red.png")));
    eng::Sprite* sprite = eng::Sprite::create(dir.File("red.png"));
    sprite->setScale(8.0f);
    sprite->setPosition(eng::Point(32, 32));
    scene()->addChild(sprite);
    StepFrame();
    EXPECT_TRUE(NearColor(ReadPixel(32, 32), {255, 0, 0, 255}));

    // The context goes; every GL name with it. The foreground path rebuilds what the engine holds.
    ASSERT_TRUE(eng::Renderer::get()->recreateContext());
    eng::GLStateCache::instance().invalidate();
    eng::ShaderCache::instance().reloadDefaultShaders();
    eng::TextureCache::instance().reloadAllTextures();
    StepFrame();
    EXPECT_TRUE(NearColor(ReadPixel(32, 32), {255, 0, 0, 255}));

    // A render texture is made again from the CPU copy its owner kept.
    eng::RenderTexture* mask = eng::RenderTexture::create(4, 4);
    ASSERT_NE(mask, nullptr);
    std::vector<uint8_t> copy(4 * 4 * 4, 0);
    copy[3] = 255;  // pixel (0, 0) opaque
    ASSERT_TRUE(mask->uploadPixels(0, 0, 4, 4, copy.data()));
    ASSERT_TRUE(eng::Renderer::get()->recreateContext());
    eng::GLStateCache::instance().invalidate();
    ASSERT_TRUE(mask->recreate(copy.data()));
    std::vector<uint8_t> back;
    ASSERT_TRUE(mask->readPixels(0, 0, 4, 4, &back));
    EXPECT_EQ(back, copy);
    EXPECT_EQ(sprite->getTexture(), eng::TextureCache::instance().textureForKey(dir.File("red.png")));
}

TEST_F(Gles2SceneTest, ShowcaseSceneScreenshotIsAnOpaquePngOfTheFrame) {
    eng::Director::Instance().ReplaceScene(eng::CreateRenderShowcaseScene());
    StepFrame();
    testing_support::TempDir dir;
    ASSERT_TRUE(eng::RenderHook::instance().saveScreenshot(dir.File("frame.png")));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(eng::ReadRenderFile(dir.File("frame.png"), &bytes));
    eng::Image image;
    ASSERT_TRUE(image.initWithPngData(bytes.data(), bytes.size(), "frame.png"));
    EXPECT_EQ(image.getWidth(), kSide);
    EXPECT_EQ(image.getHeight(), kSide);
    for (size_t i = 3; i < image.getPixels().size(); i += 4) ASSERT_EQ(image.getPixels()[i], 255);
}

}  // namespace
