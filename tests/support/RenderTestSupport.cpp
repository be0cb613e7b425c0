/*
 * Brings up a renderer for tests, either bare or driven frame by frame through the director, and
 * supplies the textures, quads and pixel checks such tests draw and compare with. The renderer,
 * render state, caches and director are process-wide, so set-up puts the ones it relies on into a
 * known state and tear-down stops the renderer again. The two fixtures are independent: one draws
 * through its own screen target, the other leaves drawing to the hook installed for the director's
 * frame.
 */
#include "support/RenderTestSupport.h"

#include <cstdlib>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/render/ShaderCache.h"
#include "engine/scene/Director.h"

namespace render_test {

void RendererFixture::SetUp() {
    ASSERT_TRUE(eng::Renderer::initialize(mKind, kWidth, kHeight)) << eng::Renderer::kindName(mKind);
    eng::RenderState::instance().setScreenTarget(MakePixelTarget(kWidth, kHeight));
    eng::Director::instance().getMatrixStack().reset();
    // Forget whatever the cache recorded under an earlier renderer, since a newly started one need
    // not be in that state.
    eng::GLStateCache::instance().invalidate();
    eng::Renderer::get()->viewport(0, 0, kWidth, kHeight);
}

void RendererFixture::TearDown() {
    // The renderer goes last, so that objects freed by the pool and the shader purge are still
    // released while it is running.
    eng::AutoreleasePool::current().drain();
    eng::ShaderCache::instance().purge();
    eng::Renderer::terminate();
}

void SceneRenderTest::SetUp() {
    eng::Director& director = eng::Director::instance();
    director.reset();
    director.setFrameSize(eng::Size(kSide, kSide));
    director.setDesignResolutionSize(kSide, kSide, eng::ResolutionPolicy::ShowAll);
    // A failed assertion returns from here with mScene still null; googletest then skips the test
    // body but still runs TearDown.
    ASSERT_TRUE(eng::ScreenRenderHook::install(mKind, kSide, kSide));
    mScene = eng::Scene::create();
    director.runWithScene(mScene);
}

void SceneRenderTest::TearDown() {
    eng::Director::instance().reset();
    eng::ScreenRenderHook::uninstall();
    eng::AutoreleasePool::current().drain();
}

void SceneRenderTest::StepFrame() {
    eng::Director::instance().mainLoop(1.0f / 60.0f);
}

eng::RenderTarget MakePixelTarget(int width, int height) {
    eng::RenderTarget target;
    // Maps 0..width and 0..height onto clip space -1..1, so at width 64 x = 32 lands on 0 and one
    // unit spans one pixel. The depth range keeps quads at z = 0 well inside.
    target.projection = eng::Mat4::makeOrthographic(0.0f, static_cast<float>(width), 0.0f,
                                                    static_cast<float>(height), -1024.0f, 1024.0f);
    target.viewportWidth = width;
    target.viewportHeight = height;
    return target;
}

eng::Texture2D* MakeSolidTexture(int width, int height, eng::Color4B color, bool premultiplied) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = color.r;
        pixels[i + 1] = color.g;
        pixels[i + 2] = color.b;
        pixels[i + 3] = color.a;
    }
    auto* texture = new eng::Texture2D();
    // The flag is only passed on and the colour is not scaled here: with `premultiplied` set,
    // half-transparent red has to come in as (128, 0, 0, 128).
    texture->initWithData(pixels.data(), width, height, premultiplied);
    return texture;
}

eng::Quad MakeQuad(const eng::Rect& rect, eng::Color4B color) {
    eng::Quad quad;
    // World y grows upwards while v grows downwards, so the top corners take v = 0. For a
    // rectangle at (0, 0) of 10 x 20, tl is (0, 20) with uv (0, 0) and br is (10, 0) with uv (1,
    // 1).
    auto set = [&](eng::QuadVertex& vertex, float x, float y, float u, float v) {
        vertex.vertices = {x, y, 0.0f};
        vertex.colors = color;
        vertex.texCoords = {u, v};
    };
    set(quad.tl, rect.getMinX(), rect.getMaxY(), 0.0f, 0.0f);
    set(quad.bl, rect.getMinX(), rect.getMinY(), 0.0f, 1.0f);
    set(quad.tr, rect.getMaxX(), rect.getMaxY(), 1.0f, 0.0f);
    set(quad.br, rect.getMaxX(), rect.getMinY(), 1.0f, 1.0f);
    return quad;
}

Rgba ReadPixel(int x, int y) {
    std::vector<uint8_t> pixel;
    eng::Renderer::get()->readPixels(x, y, 1, 1, &pixel);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

std::string EncodeBase64(const std::vector<uint8_t>& bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes are packed into 24 bits and cut into four 6-bit indices; bytes past the end
        // count as zero and their characters become '='. The two bytes of "Ma" give 0x4D6100,
        // indices 19, 22 and 4, hence "TWE=".
        uint32_t chunk = bytes[i] << 16;
        if (i + 1 < bytes.size()) chunk |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size()) chunk |= bytes[i + 2];
        out += kAlphabet[(chunk >> 18) & 63];
        out += kAlphabet[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=';
    }
    return out;
}

::testing::AssertionResult NearColor(const Rgba& actual, const Rgba& expected, int tolerance) {
    for (size_t i = 0; i < 4; ++i) {
        // A difference equal to the tolerance still passes: 254 against 255 is near at 1. The
        // first channel beyond it ends the check, but the message shows both whole colours.
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            auto text = [](const Rgba& c) {
                return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " +
                       std::to_string(c[2]) + ", " + std::to_string(c[3]) + ")";
            };
            return ::testing::AssertionFailure() << text(actual) << " is not " << text(expected);
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace render_test
