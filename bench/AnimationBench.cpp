// Animation frames: frames per second of 200 players of 30 parts each, every part moving every frame, in
// the director's whole frame (updates, frame application, drawing), under the null and the gles2
// renderer; the players draw by themselves (shared sprite batch nodes) or through one player batch node.
// Also the load-time check of a large animation file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/render/ScreenRenderHook.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "ssbawriter/SSBAWriter.h"
#include "ssplayer/SSPlayer.h"
#include "ssplayer/SSPlayerBatch.h"

namespace {

constexpr int kFrameWidth = 1136;
constexpr int kFrameHeight = 640;
constexpr int kPlayers = 200;
constexpr int kParts = 30;
constexpr int kFrames = 30;
// Parts cycle through this many pictures, so that a player's parts form several runs.
constexpr int kImages = 3;
constexpr int kPictureSide = 32;

// Part 0 is the root; parts 1 to 29 hang from it, each moving, turning and fading over the frames.
std::vector<uint8_t> MakeAnimation(int frames) {
    ssbawriter::Animation a;
    a.mFps = 30;
    a.mFlags = 0x8;  // parent inheritance
    for (int i = 0; i < kImages; ++i) a.mImages.push_back("bench/part" + std::to_string(i) + ".png");
    for (int p = 0; p < kParts; ++p) {
        a.mParts.push_back({"part" + std::to_string(p), 0, p % kImages, 0, 0});
    }
    for (int f = 0; f < frames; ++f) {
        ssbawriter::Frame frame;
        for (int p = 0; p < kParts; ++p) {
            ssbawriter::PartFrame r;
            r.mPart = p;
            r.mWidth = 16;
            r.mHeight = 16;
            r.mX = (p % 6) * 12 - 30 + f % 5;
            r.mY = (p / 6) * 12 - 30;
            r.mRotation = static_cast<float>((f * 12 + p * 7) % 360);
            r.mScaleX = 1.0f + 0.01f * static_cast<float>(f);
            r.mOpacity = 128 + (f * 4 + p) % 128;
            frame.mRecords.push_back(r);
        }
        if (f == 0) frame.mUserData.push_back({0, 1, std::nullopt, std::nullopt, std::string("start")});
        a.mFrames.push_back(std::move(frame));
    }
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!ssbawriter::Write(a, &bytes, &problem)) return {};
    return bytes;
}

void AddPictures() {
    std::vector<uint8_t> pixels(static_cast<size_t>(kPictureSide * kPictureSide * 4), 200);
    for (int i = 0; i < kImages; ++i) {
        auto* texture = new eng::Texture2D();
        texture->initWithData(pixels.data(), kPictureSide, kPictureSide, true);
        eng::TextureCache::instance().addTexture(texture, "bench/part" + std::to_string(i) + ".png");
        texture->release();
    }
}

bool Start(eng::RendererKind kind) {
    eng::Director& director = eng::Director::instance();
    director.reset();
    director.setFrameSize(eng::Size(kFrameWidth, kFrameHeight));
    director.setDesignResolutionSize(kFrameWidth, kFrameHeight, eng::ResolutionPolicy::ShowAll);
    return eng::ScreenRenderHook::install(kind, kFrameWidth, kFrameHeight);
}

void Stop() {
    eng::Director::instance().reset();
    eng::ScreenRenderHook::uninstall();
    eng::AutoreleasePool::current().drain();
}

// range(0): 0 null, 1 gles2; range(1): 0 standalone players, 1 one player batch node.
void BM_AnimationPlayers(benchmark::State& state) {
    const auto kind = state.range(0) == 0 ? eng::RendererKind::Null : eng::RendererKind::Gles2;
    const bool batched = state.range(1) != 0;
    if (!Start(kind)) {
        state.SkipWithError("renderer did not start");
        return;
    }
    const std::vector<uint8_t> bytes = MakeAnimation(kFrames);
    SSAnimationDataPtr data = SSAnimationData::CreateCopy(bytes.data(), bytes.size(), "bench");
    if (!data) {
        state.SkipWithError("animation not built");
        Stop();
        return;
    }
    AddPictures();
    eng::Scene* scene = eng::Scene::create();
    eng::Director::instance().runWithScene(scene);
    SSImageList* list = SSImageList::create(data.get(), nullptr);
    SSPlayerBatch* batch = nullptr;
    if (batched) {
        batch = SSPlayerBatch::create();
        scene->addChild(batch);
    }
    for (int i = 0; i < kPlayers; ++i) {
        SSPlayer* player = SSPlayer::create();
        player->setPosition(
            eng::Point(static_cast<float>(40 + (i % 20) * 54), static_cast<float>(40 + (i / 20) * 58)));
        if (batch) {
            batch->addChild(player, 0, i);
        } else {
            scene->addChild(player);
        }
        player->setAnimation(data, list, 0, false);
        // Spread the players over the animation.
        player->setFrameNo(i % kFrames);
    }
    for (auto _ : state) eng::Director::instance().mainLoop(1.0f / 30.0f);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["parts"] = kPlayers * kParts;
    Stop();
}
BENCHMARK(BM_AnimationPlayers)
    ->ArgNames({"gles2", "batch"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The load-time check of a file of 1,000 frames of 30 parts (about 1 MB).
void BM_AnimationFileCheck(benchmark::State& state) {
    const std::vector<uint8_t> bytes = MakeAnimation(1000);
    for (auto _ : state) {
        SSAnimationDataPtr data = SSAnimationData::CreateCopy(bytes.data(), bytes.size(), "bench");
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_AnimationFileCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
