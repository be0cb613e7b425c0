/*
 * Makes test pictures in code, each run through a PNG encode and decode on its way into the
 * texture cache, and puts a small hooked renderer under the tests that need one. The fixture's
 * set-up and tear-down bracket the director, the cache and the render hook, so pictures added
 * during a test go with it. The recording fake keeps the icons and effects it was handed for later
 * checks.
 */
#include "ScratchFixtures.h"

#include "engine/base/Ref.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace scratch_test {
namespace {

constexpr int kFrameSide = 64;
constexpr int kAtlasSide = 512;

// The clip is x, y, width, height with the far edges excluded: {128, 332, 64, 64} takes x 128 to
// 191 and y 332 to 395.
bool Inside(int x, int y, const float* clip) {
    return x >= clip[0] && x < clip[0] + clip[2] && y >= clip[1] && y < clip[1] + clip[3];
}

}  // namespace

eng::Texture2D* AddPicture(const std::string& key, int width, int height,
                           const std::function<eng::Color4B(int x, int y)>& pixel) {
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const eng::Color4B c = pixel(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    eng::Image image;
    std::vector<uint8_t> png;
    EXPECT_TRUE(image.initWithRgba(width, height, std::move(rgba), false) && image.encodePng(&png));
    // Drops any picture already under this key, so that the key stands for the pixels just made.
    eng::TextureCache::instance().removeTextureForKey(key);
    return eng::TextureCache::instance().addImageData(png, key);
}

void AddScratchPictures() {
    const eng::Color4B clear(0, 0, 0, 0);
    const eng::Color4B hull(200, 80, 40, 255);
    AddPicture(kHullFile, kHullWidth, kHullHeight, [&](int x, int y) {
        // The body is 184 x 104 = 19136 pixels and the hole 40 x 24 = 960, which leaves 18176
        // opaque.
        const bool body = x >= 8 && x < 192 && y >= 8 && y < 112;
        const bool hole = x >= 40 && x < 80 && y >= 40 && y < 64;
        return body && !hole ? hull : clear;
    });
    AddPicture(kBrushAtlas, kAtlasSide, kAtlasSide, [&](int x, int y) {
        if (Inside(x, y, kOpaqueClip)) return eng::Color4B(255, 255, 255, 255);
        if (Inside(x, y, kHalfClip)) return eng::Color4B(255, 255, 255, 128);
        return clear;
    });
    AddPicture(kHealFile, 64, 64, [](int, int) { return eng::Color4B(255, 255, 255, 255); });
    AddPicture(kLineFile, 16, 16, [](int, int) { return eng::Color4B(255, 255, 255, 255); });
}

void RendererTest::SetUp() {
    eng::Director& director = eng::Director::instance();
    director.reset();
    director.setFrameSize(eng::Size(kFrameSide, kFrameSide));
    director.setDesignResolutionSize(kFrameSide, kFrameSide, eng::ResolutionPolicy::ShowAll);
    ASSERT_TRUE(eng::ScreenRenderHook::install(mKind, kFrameSide, kFrameSide));
}

// The hook goes last, so the scene, autoreleased objects and textures are let go while it is still
// installed.
void RendererTest::TearDown() {
    eng::Director::instance().reset();
    eng::AutoreleasePool::current().drain();
    eng::TextureCache::instance().removeAllTextures();
    eng::ScreenRenderHook::uninstall();
}

void RendererTest::LoseContext() {
    ASSERT_TRUE(eng::Renderer::get()->recreateContext());
    // State cached for the old context no longer holds, so it is dropped before shaders and
    // textures are rebuilt.
    eng::GLStateCache::instance().invalidate();
    eng::ShaderCache::instance().reloadDefaultShaders();
    eng::TextureCache::instance().reloadAllTextures();
}

void RecordingAppear::ScratchIconAppear(eng::Sprite* icon, tScratchIconSet* set) {
    if (set == nullptr) {
        mPlayedAtOnce.push_back(icon);
        return;
    }
    // Entry n of mPrepared belongs to entry n of mEffects; icons without a set get no effect.
    mPrepared.push_back(icon);
    mEffects.push_back(std::make_shared<FakeEffect>());
    set->Regist(icon, mEffects.back());
}

}  // namespace scratch_test
