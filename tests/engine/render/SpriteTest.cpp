// Sprites, batch nodes, nine-slice sprites and colour layers: their quads under the null back-end, what
// they draw under gles2 through the director's frame or visited into a render texture, and what a
// context loss leaves of them.
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFiles.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/RenderTestSupport.h"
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

TEST_F(NullSceneTest, SettingTheTextureKeepsTheRectangleAnEmptyOneToo) {
    eng::Texture2D* atlas = MakeTexture(4, 2, std::vector<eng::Color4B>(8, kWhite));
    eng::Texture2D* other = MakeTexture(2, 2, std::vector<eng::Color4B>(4, kWhite));
    // Held here: the sprites let go of each in turn.
    atlas->retain();
    other->retain();
    // A proxy made empty on purpose and given its texture again every frame (its children draw).
    eng::Sprite* proxy = eng::Sprite::createWithTexture(atlas, eng::Rect(0, 0, 0, 0));
    eng::Sprite* part = eng::Sprite::createWithTexture(atlas, eng::Rect(1, 0, 2, 2));
    scene()->addChild(proxy);
    scene()->addChild(part);
    for (eng::Texture2D* texture : {atlas, atlas, other, other, atlas}) {
        proxy->setTexture(texture);
        part->setTexture(texture);
        StepFrame();
        EXPECT_EQ(proxy->getTexture(), texture);
        EXPECT_EQ(proxy->getTextureRect(), eng::Rect(0, 0, 0, 0));
        EXPECT_EQ(proxy->getContentSize(), eng::Size(0, 0));
        EXPECT_FLOAT_EQ(proxy->getQuad().tr.vertices.x, 0.0f);
        EXPECT_FLOAT_EQ(proxy->getQuad().tr.vertices.y, 0.0f);
        EXPECT_EQ(part->getTextureRect(), eng::Rect(1, 0, 2, 2));
        // The coordinates follow the texture's size.
        EXPECT_FLOAT_EQ(part->getQuad().tl.texCoords.u, 1.0f / texture->getPixelsWide());
    }
    atlas->release();
    other->release();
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
        {eng::BlendFunc::alphaPremultiplied(), {255, 0, 0, 255}, {0, 128, 127, 255}},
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
    sprite->setBlendFunc(eng::BlendFunc::disable());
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

TEST_F(Gles2SceneTest, BatchDrawsSpritesNestedUnderAnEmptyProxyWithAdditionalTransforms) {
    // Texels: red, green, blue, white.
    eng::Texture2D* atlas = MakeTexture(4, 1, {kRed, kGreen, kBlue, kWhite});
    atlas->setAliasTexParameters();
    eng::SpriteBatchNode* batch = eng::SpriteBatchNode::createWithTexture(atlas);
    scene()->addChild(batch);
    // The proxy shows nothing itself; the parts hang under it, each scaled 4, the proxy scaled 2.
    eng::Sprite* proxy = eng::Sprite::createWithTexture(atlas, eng::Rect(0, 0, 0, 0));
    proxy->setPosition(eng::Point(32, 32));
    proxy->setScale(2.0f);
    batch->addChild(proxy);
    auto part = [&](eng::Node* parent, float texel, const eng::Point& at, float scale) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(atlas, eng::Rect(texel, 0, 1, 1));
        sprite->setPosition(at);
        sprite->setScale(scale);
        parent->addChild(sprite);
        return sprite;
    };
    eng::Sprite* red = part(proxy, 0, eng::Point(-8, 0), 4.0f);
    // Green carries an additional transform (applied after its own, in the proxy's space): moved to
    // (8, 8) and twice as wide.
    eng::Sprite* green = part(proxy, 1, eng::Point(0, 0), 4.0f);
    green->setAdditionalTransform(eng::AffineTransform::identity().translate(8, 8).scale(2, 1));
    // Blue is nested under green, two of green's units to its left, and inherits its transforms.
    part(green, 2, eng::Point(-1.5f, 0.5f), 1.0f);

    // As the animation player does each frame: the proxy and its parts get their texture again.
    for (int frame = 0; frame < 3; ++frame) {
        proxy->setTexture(atlas);
        red->setTexture(atlas);
        green->setTexture(atlas);
        eng::Renderer::get()->resetStats();
        StepFrame();
        EXPECT_EQ(eng::Renderer::get()->getStats().drawCalls, 1u) << "frame " << frame;
        EXPECT_EQ(batch->getQuadCount(), 4u);
        // Red at proxy (-8, 0): 12..20 x 28..36. Green: 40..56 x 44..52. Blue: 8..24 x 44..52.
        EXPECT_TRUE(NearColor(ReadPixel(16, 32), {255, 0, 0, 255})) << "frame " << frame;
        EXPECT_TRUE(NearColor(ReadPixel(41, 45), {0, 255, 0, 255})) << "frame " << frame;
        EXPECT_TRUE(NearColor(ReadPixel(55, 51), {0, 255, 0, 255})) << "frame " << frame;
        EXPECT_TRUE(NearColor(ReadPixel(9, 45), {0, 0, 255, 255})) << "frame " << frame;
        EXPECT_TRUE(NearColor(ReadPixel(23, 51), {0, 0, 255, 255})) << "frame " << frame;
        // Nothing at the proxy itself (a reset rectangle would show the whole atlas there), nor between.
        EXPECT_TRUE(NearColor(ReadPixel(32, 32), {0, 0, 0, 255})) << "frame " << frame;
        EXPECT_TRUE(NearColor(ReadPixel(32, 48), {0, 0, 0, 255})) << "frame " << frame;
        EXPECT_TRUE(NearColor(ReadPixel(41, 54), {0, 0, 0, 255})) << "frame " << frame;
    }
}

// A program of the standard vertex stage painting the texel's coverage in one colour ("r, g, b").
eng::GLProgram* MakeCoverageProgram(const std::string& rgb) {
    eng::GLProgram* program = eng::GLProgram::createWithSources(
        eng::ShaderCache::kPositionTextureColorVertex,
        "precision lowp float; varying vec4 v_fragmentColor; varying vec2 v_texCoord; uniform sampler2D "
        "u_texture; void main() { float a = texture2D(u_texture, v_texCoord).a; gl_FragColor = vec4(vec3(" +
            rgb + ") * a, a); }");
    if (!program) return nullptr;
    program->bindStandardAttributes();
    if (!program->link()) return nullptr;
    program->updateUniforms();
    return program;
}

TEST_F(Gles2SceneTest, ParentedTreeVisitedIntoARenderTextureReadsBackInItsOwnSpace) {
    eng::GLProgram* redProgram = MakeCoverageProgram("1.0, 0.0, 0.0");
    eng::GLProgram* greenProgram = MakeCoverageProgram("0.0, 1.0, 0.0");
    ASSERT_NE(redProgram, nullptr);
    ASSERT_NE(greenProgram, nullptr);
    // The hull hangs under a moved, scaled and turned parent, which the visit must leave out.
    eng::Node* parent = eng::Node::create();
    parent->setPosition(eng::Point(20, 10));
    parent->setScale(3.0f);
    parent->setRotation(45.0f);
    scene()->addChild(parent);
    eng::Node* hull = eng::Node::create();
    parent->addChild(hull);
    auto sprite = [](eng::Node* owner, eng::Texture2D* texture, const eng::Point& at,
                     eng::GLProgram* program) {
        eng::Sprite* s = eng::Sprite::createWithTexture(texture);
        s->setAnchorPoint(eng::Point(0, 0));
        s->setPosition(at);
        s->setShaderProgram(program);
        owner->addChild(s);
        return s;
    };
    eng::Sprite* first =
        sprite(hull, MakeTexture(8, 8, std::vector<eng::Color4B>(64, kWhite)), {8, 8}, redProgram);
    eng::Sprite* second =
        sprite(first, MakeTexture(8, 8, std::vector<eng::Color4B>(64, kBlue)), {8, 0}, nullptr);
    sprite(second, MakeTexture(4, 4, std::vector<eng::Color4B>(16, kWhite)), {0, 8}, greenProgram);
    std::vector<eng::Color4B> framePixels(9, kGreen);
    framePixels[4] = kWhite;
    eng::Texture2D* frameTexture = MakeTexture(3, 3, framePixels);
    frameTexture->setAliasTexParameters();
    eng::Scale9Sprite* frame = eng::Scale9Sprite::createWithSpriteFrame(
        eng::SpriteFrame::createWithTexture(frameTexture, eng::Rect(0, 0, 3, 3)), eng::Rect(1, 1, 1, 1));
    frame->setPreferredSize(eng::Size(8, 16));
    frame->setAnchorPoint(eng::Point(0, 0));
    frame->setPosition(eng::Point(24, 8));
    hull->addChild(frame);
    StepFrame();

    // As the scratch surface does: the hull's rectangle (8, 8, 24, 16) at scale 2 fills the texture.
    constexpr float kScale = 2.0f;
    const eng::Rect rect(8, 8, 24, 16);
    hull->setScale(kScale);
    hull->setAnchorPoint(eng::Point(0, 0));
    hull->setPosition(eng::Point(-kScale * rect.getMinX(), -kScale * rect.getMinY()));
    const int width = static_cast<int>(rect.size.width * kScale);
    const int height = static_cast<int>(rect.size.height * kScale);
    eng::RenderTexture* target = eng::RenderTexture::create(width, height);
    ASSERT_NE(target, nullptr);
    std::vector<uint8_t> pixels;
    target->beginWithClear(0, 0, 0, 0);
    hull->visit();
    ASSERT_TRUE(target->readPixels(0, 0, width, height, &pixels));
    target->end();
    auto at = [&](int x, int y) {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return render_test::Rgba{p[0], p[1], p[2], p[3]};
    };
    struct Expected {
        int x, y;
        render_test::Rgba color;
    };
    const Expected expected[] = {
        {1, 1, {255, 0, 0, 255}},       {14, 14, {255, 0, 0, 255}},  // first, its own program
        {17, 1, {0, 0, 255, 255}},      {30, 14, {0, 0, 255, 255}},  // second, nested, standard program
        {17, 17, {0, 255, 0, 255}},     {22, 22, {0, 255, 0, 255}},  // third, nested twice, its program
        {8, 24, {0, 0, 0, 0}},          {28, 28, {0, 0, 0, 0}},      // nothing there
        {33, 16, {0, 255, 0, 255}},     {40, 1, {0, 255, 0, 255}},   // the frame's border, 2 pixels wide
        {40, 16, {255, 255, 255, 255}}, {45, 29, {255, 255, 255, 255}}, {47, 31, {0, 255, 0, 255}},
    };
    for (const Expected& e : expected) {
        EXPECT_TRUE(NearColor(at(e.x, e.y), e.color)) << "(" << e.x << ", " << e.y << ")";
    }
    EXPECT_EQ(eng::Director::instance().getMatrixStack().getDepth(), 1u);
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

// A particle file of one still particle, 8 across, whose picture (blue) is embedded in the file.
std::string WriteEmbeddedParticle(const testing_support::TempDir& dir) {
    eng::Image spark;
    std::vector<uint8_t> blue;
    for (int i = 0; i < 4; ++i) blue.insert(blue.end(), {0, 0, 255, 255});
    std::vector<uint8_t> png;
    if (!spark.initWithRgba(2, 2, blue, false) || !spark.encodePng(&png)) return "";
    std::ofstream(dir.File("spark.plist"))
        << "<plist><dict><key>maxParticles</key><integer>1</integer>"
           "<key>particleLifespan</key><real>100</real>"
           "<key>startParticleSize</key><real>8</real><key>finishParticleSize</key><real>8</real>"
           "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real>"
           "<key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>1</real>"
           "<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>"
           "<key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>1</real>"
           "<key>textureFileName</key><string>spark.png</string><key>textureImageData</key><string>"
        << render_test::EncodeBase64(png) << "</string></dict></plist>";
    return dir.File("spark.plist");
}

// Pixels of the whole frame that differ between two read-backs.
size_t DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return a.size() + b.size();
    size_t count = 0;
    for (size_t i = 0; i < a.size(); i += 4) count += std::equal(&a[i], &a[i] + 4, &b[i]) ? 0 : 1;
    return count;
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
    // Textures made in memory: a label's text and a particle picture decoded from its file's data.
    eng::LabelTTF* label = eng::LabelTTF::create("Wg", "", 20.0f);
    label->setAnchorPoint(eng::Point(0, 1));
    label->setPosition(eng::Point(2, 62));
    scene()->addChild(label);
    eng::ParticleSystem* sparks = eng::ParticleSystem::create(WriteEmbeddedParticle(dir));
    ASSERT_NE(sparks->getTexture(), nullptr);
    sparks->setEmissionRate(120.0f);
    sparks->setPosition(eng::Point(52, 10));
    scene()->addChild(sparks);
    for (int i = 0; i < 3; ++i) StepFrame();
    ASSERT_EQ(sparks->getParticleCount(), 1u);
    EXPECT_TRUE(NearColor(ReadPixel(32, 32), {255, 0, 0, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(52, 10), {0, 0, 255, 255}));
    std::vector<uint8_t> before;
    ASSERT_TRUE(eng::Renderer::get()->readPixels(0, 0, kSide, kSide, &before));
    size_t textPixels = 0;
    for (int y = 40; y < kSide; ++y) {
        for (int x = 0; x < 30; ++x)
            textPixels += before[(static_cast<size_t>(y) * kSide + x) * 4] > 128 ? 1 : 0;
    }
    ASSERT_GT(textPixels, 10u) << "the label shows its text";

    // The context goes; every GL name with it. The foreground path rebuilds what the engine holds, and
    // the frame is drawn as before.
    ASSERT_TRUE(eng::Renderer::get()->recreateContext());
    eng::GLStateCache::instance().invalidate();
    eng::ShaderCache::instance().reloadDefaultShaders();
    eng::TextureCache::instance().reloadAllTextures();
    StepFrame();
    std::vector<uint8_t> after;
    ASSERT_TRUE(eng::Renderer::get()->readPixels(0, 0, kSide, kSide, &after));
    EXPECT_EQ(DifferingPixels(before, after), 0u);
    EXPECT_TRUE(NearColor(ReadPixel(52, 10), {0, 0, 255, 255}));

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

TEST_F(Gles2SceneTest, ScreenshotIsAnOpaquePngOfTheFrame) {
    // Half-transparent layers over nothing: the picture still comes out opaque.
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(eng::Color4B(30, 40, 60, 96)));
    scene->addChild(eng::LayerColor::create(eng::Color4B(200, 0, 0, 128), kSide / 2.0f, kSide / 2.0f));
    eng::Director::instance().replaceScene(scene);
    StepFrame();
    testing_support::TempDir dir;
    ASSERT_TRUE(eng::ScreenRenderHook::instance().saveScreenshot(dir.File("frame.png")));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(eng::ReadRenderFile(dir.File("frame.png"), &bytes));
    eng::Image image;
    ASSERT_TRUE(image.initWithPngData(bytes.data(), bytes.size(), "frame.png"));
    EXPECT_EQ(image.getWidth(), kSide);
    EXPECT_EQ(image.getHeight(), kSide);
    for (size_t i = 3; i < image.getPixels().size(); i += 4) ASSERT_EQ(image.getPixels()[i], 255);
}

}  // namespace
