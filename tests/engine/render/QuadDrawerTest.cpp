// The quad drawer's savings: quads that change no pixel are left out (off screen, fully transparent,
// under a later opaque quad covering the screen), runs of one state share a draw call, the counts of
// quads and pixels shaded, and, under gles2, pictures identical to drawing every quad as given.
#include "engine/render/QuadDrawer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "support/RenderTestSupport.h"

namespace {

using render_test::Gles2SceneTest;
using render_test::NullSceneTest;

constexpr int kSide = 64;
const eng::Color4B kWhite(255, 255, 255, 255);
const eng::Color4B kHalfRed(128, 0, 0, 128);
const eng::Color4B kClear(0, 0, 0, 0);

eng::Texture2D* Solid(int side, eng::Color4B color) {
    eng::Texture2D* texture = render_test::MakeSolidTexture(side, side, color);
    texture->autorelease();
    return texture;
}

eng::Sprite* AddSprite(eng::Node* parent, eng::Texture2D* texture, float x, float y, float scale = 1.0f) {
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
    sprite->setPosition(eng::Point(x, y));
    sprite->setScale(scale);
    parent->addChild(sprite);
    return sprite;
}

// A scene with one of each kind of quad the drawer leaves out, over a backdrop that is later covered.
struct Mixed {
    explicit Mixed(eng::Scene* scene) {
        eng::Texture2D* half = Solid(8, kHalfRed);
        AddSprite(scene, half, 10, 10);                        // drawn, then covered
        AddSprite(scene, Solid(kSide, kWhite), 32, 32);        // the opaque cover of the whole screen
        AddSprite(scene, half, 20, 20);                        // drawn: 8 x 8
        AddSprite(scene, half, 30, 20);                        // drawn: 8 x 8
        AddSprite(scene, half, 200, 20);                       // off screen
        AddSprite(scene, half, 66, 40);                        // partly on screen: 2 x 8
        AddSprite(scene, Solid(8, kClear), 40, 40);            // a fully transparent texture
        AddSprite(scene, half, 50, 50)->setOpacity(0);         // zero opacity
        eng::Sprite* turned = AddSprite(scene, half, 10, 50);  // turned 45 degrees: area 64 all on screen
        turned->setRotation(45.0f);
    }
};

TEST_F(NullSceneTest, QuadsThatChangeNoPixelAreLeftOutAndTheRestCounted) {
    Mixed mixed(scene());
    for (bool savings : {true, false}) {
        eng::QuadDrawer::setSavingsEnabled(savings);
        eng::Renderer::get()->resetStats();
        StepFrame();
        const eng::RendererStats& stats = eng::Renderer::get()->getStats();
        EXPECT_EQ(stats.quadsSubmitted, 9u) << savings;
        if (savings) {
            EXPECT_EQ(stats.quadsOffScreen, 1u);
            EXPECT_EQ(stats.quadsTransparent, 2u);
            EXPECT_EQ(stats.quadsCovered, 1u);
            EXPECT_NEAR(stats.pixelsShaded, 64.0 * 64 + 64 + 64 + 16 + 64, 0.01);
            EXPECT_EQ(stats.drawCalls, 5u);
        } else {
            EXPECT_EQ(stats.quadsOffScreen + stats.quadsTransparent + stats.quadsCovered, 0u);
            EXPECT_NEAR(stats.pixelsShaded, 64.0 * 64 + 64 * 6 + 16, 0.01);
            EXPECT_EQ(stats.drawCalls, 9u);
        }
    }
    eng::QuadDrawer::setSavingsEnabled(true);
}

TEST_F(NullSceneTest, QuadsOfOneStateAndMatrixShareADrawCallAndAnyOtherCallEndsTheRun) {
    // A frame puts the screen's target in place.
    StepFrame();
    eng::Texture2D* texture = Solid(4, kHalfRed);
    std::vector<eng::Quad> quads = {render_test::MakeQuad(eng::Rect(0, 0, 4, 4), kWhite),
                                    render_test::MakeQuad(eng::Rect(8, 0, 4, 4), kWhite)};
    const eng::Mat4 mvp = eng::RenderState::instance().getModelViewProjection();
    const eng::BlendFunc blend = eng::BlendFunc::alphaPremultiplied();
    eng::Renderer::get()->resetStats();
    eng::QuadDrawer::drawQuads(&quads[0], 1, texture, blend, nullptr, mvp);
    eng::QuadDrawer::drawQuads(&quads[1], 1, texture, blend, nullptr, mvp);
    // Another blend function, then the first again: three runs, in order.
    eng::QuadDrawer::drawQuads(&quads[0], 1, texture, eng::BlendFunc::additive(), nullptr, mvp);
    eng::QuadDrawer::drawQuads(&quads[1], 1, texture, blend, nullptr, mvp);
    EXPECT_EQ(eng::Renderer::current()->getStats().drawCalls, 0u);
    // Reaching the renderer draws what is held first.
    EXPECT_EQ(eng::Renderer::get()->getStats().drawCalls, 3u);
    EXPECT_EQ(eng::Renderer::get()->getStats().verticesDrawn, 4u * 6u);
}

// Draws the scene both ways and compares every pixel.
void ExpectSamePicture(eng::Scene* scene, void (*stepFrame)()) {
    std::vector<uint8_t> pictures[2];
    for (bool savings : {false, true}) {
        eng::QuadDrawer::setSavingsEnabled(savings);
        stepFrame();
        ASSERT_TRUE(eng::Renderer::get()->readPixels(0, 0, kSide, kSide, &pictures[savings ? 1 : 0]));
    }
    eng::QuadDrawer::setSavingsEnabled(true);
    EXPECT_EQ(pictures[0], pictures[1]);
    (void)scene;
}

TEST_F(Gles2SceneTest, SavingsLeaveThePictureAsDrawingEveryQuadDoes) {
    Mixed mixed(scene());
    ExpectSamePicture(scene(), &StepFrame);
    EXPECT_TRUE(render_test::NearColor(render_test::ReadPixel(10, 10), {255, 255, 255, 255}));
    // Without the cover the quad under it shows (half red over the opaque black clear).
    scene()->getChildren()[1]->setVisible(false);
    ExpectSamePicture(scene(), &StepFrame);
    EXPECT_TRUE(render_test::NearColor(render_test::ReadPixel(10, 10), {128, 0, 0, 255}));
}

// Uploads opaque texels to `texture`, each of its own colour (a copy off by a texel shows).
void Paint(eng::Texture2D* texture, int side, int seed) {
    std::vector<uint8_t> texels(static_cast<size_t>(side) * side * 4);
    for (size_t i = 0; i < texels.size(); i += 4) {
        texels[i] = static_cast<uint8_t>(i * 7 + seed);
        texels[i + 1] = static_cast<uint8_t>(i * 13 + 3 * seed);
        texels[i + 2] = static_cast<uint8_t>(i * 29 + 5 * seed);
        texels[i + 3] = 255;
    }
    texture->initWithData(texels.data(), side, side, true);
}

eng::Texture2D* Patterned(int side, int seed) {
    auto* texture = new eng::Texture2D();
    Paint(texture, side, seed);
    texture->autorelease();
    return texture;
}

// An opaque backdrop magnified past the screen at a fractional place, under a half-transparent sprite:
// once the backdrop comes unchanged in two frames running it is put on screen from a kept copy, and the
// picture stays the one drawing every quad gives, whatever changes between frames.
TEST_F(Gles2SceneTest, AnUnchangedScreenCoverIsCopiedAndThePictureStaysTheSame) {
    eng::Renderer* renderer = eng::Renderer::get();
    const GLuint probe = renderer->createTexture();
    const bool copies = renderer->texImage2DScreenLayout(probe, 1, 1);
    renderer->deleteTexture(probe);
    if (!copies) GTEST_SKIP() << "this GL ES has no frame buffer layout for textures";
    eng::Texture2D* texture = Patterned(8, 1);
    eng::Sprite* backdrop = AddSprite(scene(), texture, 31.37f, 30.61f, 9.3f);
    AddSprite(scene(), Solid(8, kHalfRed), 20, 20);
    auto copiedInFrame = [] {
        eng::Renderer::get()->resetStats();
        StepFrame();
        return eng::Renderer::get()->getStats().coversCopied;
    };
    EXPECT_EQ(copiedInFrame(), 0u);
    EXPECT_EQ(copiedInFrame(), 1u);
    EXPECT_EQ(copiedInFrame(), 1u);
    ExpectSamePicture(scene(), &StepFrame);
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"moved half a pixel", [&] { backdrop->setPositionX(backdrop->getPositionX() + 0.5f); }},
        {"scaled", [&] { backdrop->setScale(9.0f); }},
        {"new texels in the same texture", [&] { Paint(texture, 8, 2); }},
        {"another texture", [&] { backdrop->setTexture(Patterned(8, 3)); }},
        {"nearest filtering", [&] { backdrop->getTexture()->setAliasTexParameters(); }},
        {"tinted", [&] { backdrop->setColor(eng::Color3B(200, 100, 50)); }},
    };
    for (const auto& change : changes) {
        copiedInFrame();
        ASSERT_EQ(copiedInFrame(), 1u) << change.change;
        change.apply();
        EXPECT_EQ(copiedInFrame(), 0u) << change.change;
        ExpectSamePicture(scene(), &StepFrame);
    }
}

TEST_F(NullSceneTest, NoScreenCoverIsCopiedWithNothingDrawn) {
    AddSprite(scene(), Patterned(8, 1), 32, 32, 9.0f);
    for (int frame = 0; frame < 3; ++frame) StepFrame();
    eng::Renderer::get()->resetStats();
    StepFrame();
    EXPECT_EQ(eng::Renderer::get()->getStats().coversCopied, 0u);
    EXPECT_EQ(eng::Renderer::get()->getStats().drawCalls, 1u);
}

}  // namespace
