// A frame of a colour-blend animation drawn by the player with blend sprites under gles2: mix, multiply,
// add and subtract tints, per-corner colours, a skewed quad, additive blending and opacity, compared with
// a reviewed screenshot (tests/src/ssplayer/golden/blend_frame.png) within a small tolerance. Run with
// BRIVEL_UPDATE_GOLDEN=1 to write the screenshot anew after a deliberate change, then review it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "SSTestSupport.h"
#include "app/CAppDelegate.h"
#include "app/CStartup.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "ssplayer/SSPlayer.h"
#include "ssplayer/SSSprite.h"
#include "support/TestSupport.h"

namespace {

// Frame and design size are both 96 x 64, so one scene unit is one pixel.
constexpr int kWidth = 96;
constexpr int kHeight = 64;
// Read-backs of Mesa's rasteriser may differ by rounding along edges: a channel may be off by this much,
// and this share of the pixels by more.
constexpr int kChannelTolerance = 6;
// Of 96 * 64 = 6144 pixels, 61 may be off; the fraction of 61.44 is cut.
constexpr double kOffPixelShare = 0.01;

// An 8 x 8 picture of four quadrants: red, green (top), blue, white (bottom).
eng::Texture2D* Quadrants() {
    // Rows are written from the top down. Opaque pixels have the same values with or without
    // premultiplied alpha, so the flag given to initWithData holds for them.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool right = x >= 4;
            const bool bottom = y >= 4;
            const uint8_t r = (!bottom && !right) || (bottom && right) ? 255 : 0;
            const uint8_t g = (!bottom && right) || (bottom && right) ? 255 : 0;
            const uint8_t b = bottom ? 255 : 0;
            pixels.insert(pixels.end(), {r, g, b, 255});
        }
    }
    auto* texture = new eng::Texture2D();
    EXPECT_TRUE(texture->initWithData(pixels.data(), 8, 8, true));
    // Sampling without smoothing keeps the quadrant borders sharp when the parts are drawn at
    // scale 2.
    texture->setAliasTexParameters();
    // The key is the image name used in kBlendFrame. The cache keeps the texture once the local
    // reference is released, so the returned pointer lasts until the cache drops it in TearDown.
    eng::TextureCache::instance().addTexture(texture, "draw/quad.png");
    texture->release();
    return texture;
}

// Six parts of 16 x 16 (the picture scaled 2), one per tint, on two rows.
constexpr const char* kBlendFrame = R"({
  "fps": 8, "colorBlend": true, "images": ["draw/quad.png"],
  "parts": [{"name": "plain", "image": 0}, {"name": "mix", "image": 0}, {"name": "multiply", "image": 0},
            {"name": "add", "image": 0}, {"name": "subtract", "image": 0}, {"name": "glow", "image": 0, "blend": "additive"}],
  "frames": [{"records": [
    {"part": "plain", "rect": [0, 0, 8, 8], "pos": [-30, -12], "scaleX": 2, "scaleY": 2},
    {"part": "mix", "rect": [0, 0, 8, 8], "pos": [0, -12], "scaleX": 2, "scaleY": 2, "color": "#80FFFF00", "blendType": "mix"},
    {"part": "multiply", "rect": [0, 0, 8, 8], "pos": [30, -12], "scaleX": 2, "scaleY": 2, "blendType": "multiply",
     "colors": {"tl": "#FF808080", "tr": "#FF808080", "bl": "#FF000000", "br": "#FF000000"}},
    {"part": "add", "rect": [0, 0, 8, 8], "pos": [-30, 14], "scaleX": 2, "scaleY": 2, "color": "#FF0000FF", "blendType": "add"},
    {"part": "subtract", "rect": [0, 0, 8, 8], "pos": [0, 14], "scaleX": 2, "scaleY": 2, "color": "#FF800000",
     "blendType": "subtract", "vertex": {"tl": [-2, 0], "tr": [2, 0]}},
    {"part": "glow", "rect": [0, 0, 8, 8], "pos": [30, 14], "scaleX": 2, "scaleY": 2, "rotation": 45, "opacity": 160}
  ]}]})";

// Uses a real gles2 renderer, since the tints are computed by shaders and can be checked only in
// drawn pixels.
class SSPlayerDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director& director = eng::Director::instance();
        director.reset();
        director.setFrameSize(eng::Size(kWidth, kHeight));
        director.setDesignResolutionSize(kWidth, kHeight, eng::ResolutionPolicy::ShowAll);
        // The renderer must be there before the shader cache is made. If it can't be installed,
        // the fatal check leaves SetUp and the test body is not run.
        ASSERT_TRUE(eng::ScreenRenderHook::install(eng::RendererKind::Gles2, kWidth, kHeight));
        // On a dark grey ground, additive light still shows a difference from plain covering.
        eng::ScreenRenderHook::instance().setClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        mScene = eng::Scene::create();
        director.runWithScene(mScene);
        SSPlayer::createShaderCache();
    }
    void TearDown() override {
        // Programs and textures are dropped while their renderer is still installed. The clear
        // colour goes back to black, because it was set on the shared hook.
        CCCustomSSSpriteCache::Destroy();
        eng::ScreenRenderHook::instance().setClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        eng::Director::instance().reset();
        eng::TextureCache::instance().removeAllTextures();
        eng::ScreenRenderHook::uninstall();
        eng::AutoreleasePool::current().drain();
    }

    // As a member it exists before SetUp creates the shader cache and lasts beyond TearDown.
    CAppDelegateST mHub{CStartup::kDelegateListCapacity};
    eng::Scene* mScene = nullptr;
};

TEST_F(SSPlayerDrawTest, ABlendFrameMatchesItsScreenshot) {
    // Must come before the image list is created, which finds "draw/quad.png" in the cache.
    Quadrants();
    SSAnimationDataPtr data = ss_test::Build(kBlendFrame);
    ASSERT_NE(data, nullptr);
    SSPlayer* player = SSPlayer::create(data, SSImageList::create(data.get(), nullptr), 0, true);
    // Part positions count from the player's origin with y downwards in the file: "plain" at (-30,
    // -12) gets its centre at (48 - 30, 32 + 12) = (18, 44), measured from the bottom left.
    player->setPosition(eng::Point(kWidth / 2.0f, kHeight / 2.0f));
    mScene->addChild(player);
    // The animation has a single frame, so the length of this tick does not affect the picture.
    eng::Director::instance().mainLoop(1.0f / 60.0f);

    std::vector<uint8_t> pixels;
    ASSERT_TRUE(eng::Renderer::get()->readPixels(0, 0, kWidth, kHeight, &pixels));
    // The read-back starts with the bottom row, the PNG with the top one.
    eng::Image::flipRows(&pixels, kWidth, kHeight);
    const std::filesystem::path golden =
        testing_support::SourceDir() / "tests/src/ssplayer/golden/blend_frame.png";
    // Writing mode ends in a skip, not a pass, because nothing was compared.
    if (std::getenv("BRIVEL_UPDATE_GOLDEN") != nullptr) {
        eng::Image shot;
        ASSERT_TRUE(shot.initWithRgba(kWidth, kHeight, pixels, false));
        ASSERT_TRUE(shot.saveToPng(golden.string()));
        GTEST_SKIP() << "wrote " << golden << "; review it before committing";
    }
    std::ifstream file(golden, std::ios::binary);
    ASSERT_TRUE(file) << golden;
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    eng::Image expected;
    ASSERT_TRUE(expected.initWithPngData(png.data(), png.size(), golden.string()));
    // The loop below uses one index for both pictures, so a different size would compare the wrong
    // pixels or read outside.
    ASSERT_EQ(expected.getWidth(), kWidth);
    ASSERT_EQ(expected.getHeight(), kHeight);
    int off = 0;
    int worst = 0;
    // Steps over RGBA pixels and compares three channels; alpha is left out.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        int pixelWorst = 0;
        for (size_t c = 0; c < 3; ++c)
            pixelWorst = std::max(pixelWorst, std::abs(pixels[i + c] - expected.getPixels()[i + c]));
        worst = std::max(worst, pixelWorst);
        // A pixel counts once, by its worst channel, and a difference of exactly 6 is still
        // accepted.
        if (pixelWorst > kChannelTolerance) ++off;
    }
    EXPECT_LE(off, static_cast<int>(kWidth * kHeight * kOffPixelShare))
        << "worst channel difference " << worst;
}

}  // namespace
