// Rendering under the gles2 back-end on Mesa: frames per second of 2,000 sprites drawn through batch
// nodes in the director's frame, and read-back of a 512 x 512 render texture.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

// Used for both the frame and the design resolution, so one design unit is one pixel, and as the
// bounds that sprite positions wrap at.
constexpr int kFrameWidth = 1136;
constexpr int kFrameHeight = 640;
constexpr int kSprites = 2000;
constexpr int kReadBackSide = 512;

// A 32 x 32 soft disc, premultiplied.
eng::Texture2D* MakeDisc() {
    constexpr int kSide = 32;
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Samples at pixel centres, mapped to -1..1: x = 0 gives -0.96875 and x = 31 gives
            // 0.96875.
            float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
            // Alpha falls linearly from the centre to 0 at radius 1. At x = y = 15 the distance is
            // about 0.044, giving 243. Corners lie beyond radius 1, so fmax clamps them:
            // converting a negative float to uint8_t is undefined.
            auto a = static_cast<uint8_t>(std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy)) * 255);
            pixels.insert(pixels.end(), {a, a, a, a});
        }
    }
    auto* texture = new eng::Texture2D();
    texture->initWithData(pixels.data(), kSide, kSide, true);
    // Hands the creating reference to the autorelease pool, so callers must not release the
    // texture themselves.
    texture->autorelease();
    return texture;
}

bool StartGles2() {
    eng::Director& director = eng::Director::instance();
    director.reset();
    director.setFrameSize(eng::Size(kFrameWidth, kFrameHeight));
    director.setDesignResolutionSize(kFrameWidth, kFrameHeight, eng::ResolutionPolicy::ShowAll);
    return eng::ScreenRenderHook::install(eng::RendererKind::Gles2, kFrameWidth, kFrameHeight);
}

// Ends a benchmark that started successfully. The director lets go of its scene before the
// renderer is uninstalled, and the drain then drops references still waiting in the pool.
void Stop() {
    eng::Director::instance().reset();
    eng::ScreenRenderHook::uninstall();
    eng::AutoreleasePool::current().drain();
}

// 2,000 moving sprites split over batch nodes of `state.range(0)` sprites; one iteration is one frame
// (update, draw, glFinish).
void BM_BatchedSpritesFrame(benchmark::State& state) {
    if (!StartGles2()) {
        state.SkipWithError("gles2 renderer did not start");
        return;
    }
    const int perBatch = static_cast<int>(state.range(0));
    eng::Scene* scene = eng::Scene::create();
    eng::Director::instance().runWithScene(scene);
    eng::Texture2D* disc = MakeDisc();
    std::vector<eng::Sprite*> sprites;
    eng::SpriteBatchNode* batch = nullptr;
    for (int i = 0; i < kSprites; ++i) {
        // Opens a new batch at each multiple of perBatch, with i = 0 creating the first: 500 gives
        // batches at 0, 500, 1000 and 1500. perBatch must not be zero.
        if (i % perBatch == 0) {
            batch = eng::SpriteBatchNode::createWithTexture(disc, static_cast<unsigned>(perBatch));
            scene->addChild(batch);
        }
        eng::Sprite* sprite = eng::Sprite::createWithTexture(disc);
        // The strides scatter the sprites over the frame: i = 100 lands at (292, 140).
        sprite->setPosition(eng::Point(static_cast<float>((i * 37) % kFrameWidth),
                                       static_cast<float>((i * 91) % kFrameHeight)));
        sprite->setRotation(static_cast<float>(i % 360));
        batch->addChild(sprite);
        sprites.push_back(sprite);
    }
    int frame = 0;
    for (auto _ : state) {
        // Every sprite moves each frame, so the batches rebuild all their quads.
        for (size_t i = 0; i < sprites.size(); ++i) {
            // Same formula as the set-up, shifted one unit per frame on both axes and wrapped at
            // the frame's edges.
            sprites[i]->setPosition(eng::Point(static_cast<float>((i * 37 + frame) % kFrameWidth),
                                               static_cast<float>((i * 91 + frame) % kFrameHeight)));
        }
        eng::Director::instance().mainLoop(1.0f / 60.0f);
        ++frame;
    }
    // kIsRate divides the iteration count by the elapsed time, which UseRealTime below makes wall
    // time.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Rounds up so that a partly filled last batch counts too.
    state.counters["batches"] = static_cast<double>((kSprites + perBatch - 1) / perBatch);
    Stop();
}
BENCHMARK(BM_BatchedSpritesFrame)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// glReadPixels of a whole 512 x 512 render texture after a draw into it.
void BM_RenderTextureReadBack512(benchmark::State& state) {
    if (!StartGles2()) {
        state.SkipWithError("gles2 renderer did not start");
        return;
    }
    eng::RenderTexture* target = eng::RenderTexture::create(kReadBackSide, kReadBackSide);
    eng::Texture2D* disc = MakeDisc();
    eng::Sprite* brush = eng::Sprite::createWithTexture(disc);
    // Makes the brush an eraser: it adds no colour and scales what is there by one minus its
    // alpha, hence the opaque white clear below.
    brush->setBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    brush->setPosition(eng::Point(256, 256));
    target->beginWithClear(1, 1, 1, 1);
    target->end();
    std::vector<uint8_t> pixels;
    int frame = 0;
    for (auto _ : state) {
        target->begin();
        // Moves the brush along the middle row, wrapping after 512 iterations, so each read
        // follows a new draw.
        brush->setPosition(eng::Point(static_cast<float>(frame % kReadBackSide), 256));
        brush->visit();
        target->readPixels(0, 0, kReadBackSide, kReadBackSide, &pixels);
        target->end();
        benchmark::DoNotOptimize(pixels.data());
        ++frame;
    }
    // Four bytes per pixel, 1,048,576 per iteration; widening first keeps the product from
    // overflowing int at 2,048 iterations.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kReadBackSide * kReadBackSide * 4);
    Stop();
}
BENCHMARK(BM_RenderTextureReadBack512)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
