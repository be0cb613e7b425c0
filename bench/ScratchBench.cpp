// Bullet hits on a 256 x 128 scratch mask under gles2 on Mesa: with a budget (the brush's 33 x 33
// rectangle read back and counted) against without one (the whole mask read back and counted). Each
// hit lands on fresh coating; the coating is healed back, untimed, once the 32 places are used.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "battle/CScratch3.h"
#include "battle/IBattleScratchSprite.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace {

constexpr int kFrameSide = 64;
// A 512 x 256 hull at scale 0.5 gives the 256 x 128 mask.
constexpr int kHullWidth = 512;
constexpr int kHullHeight = 256;
constexpr float kScale = 0.5f;
// The bullets' brush clip of the atlas, drawn at shot scale 0.25: 32 cells a side.
constexpr float kClip[4] = {128, 332, 64, 64};
constexpr int kAtlasSide = 512;
constexpr float kShotScale = 0.25f;
constexpr int kBrushCells = 32;
constexpr int kPlaces = (256 / kBrushCells) * (128 / kBrushCells);
// Larger than any mask: the budget never runs out, so no hit draws a line.
constexpr int kEndlessBudget = 1 << 30;

eng::Texture2D* Texture(int width, int height, const std::function<bool(int, int)>& opaque) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (opaque(x, y)) std::fill_n(&rgba[(static_cast<size_t>(y) * width + x) * 4], 4, 255);
        }
    }
    auto* texture = new eng::Texture2D();
    texture->initWithData(rgba.data(), width, height, true);
    texture->autorelease();
    return texture;
}

class Shot : public IBattleScratchSprite {
public:
    eng::Sprite* Sprite() const override { return mBrush; }
    eng::Sprite* LineSprite() const override { return nullptr; }
    float Rotation() const override { return 0.0f; }
    float Scale() const override { return kShotScale; }

    eng::Sprite* mBrush = nullptr;
};

class ScratchBench {
public:
    bool Start() {
        eng::Director& director = eng::Director::instance();
        director.reset();
        director.setFrameSize(eng::Size(kFrameSide, kFrameSide));
        director.setDesignResolutionSize(kFrameSide, kFrameSide, eng::ResolutionPolicy::ShowAll);
        if (!eng::ScreenRenderHook::install(eng::RendererKind::Gles2, kFrameSide, kFrameSide)) return false;
        mParent = Keep(eng::Node::create());
        mHull = Keep(
            eng::Sprite::createWithTexture(Texture(kHullWidth, kHullHeight, [](int, int) { return true; })));
        mHull->setAnchorPoint(eng::Point(0, 0));
        eng::Texture2D* atlas = Texture(kAtlasSide, kAtlasSide, [](int x, int y) {
            return x >= kClip[0] && x < kClip[0] + kClip[2] && y >= kClip[1] && y < kClip[1] + kClip[3];
        });
        mShot.mBrush =
            Keep(eng::Sprite::createWithTexture(atlas, eng::Rect(kClip[0], kClip[1], kClip[2], kClip[3])));
        mShot.mBrush->setVisible(false);
        // Drawn at its scale x 0.5 x 4: 64 x 2 x 2 = 256 cells a side, the whole mask.
        mHeal = Keep(eng::Sprite::createWithTexture(Texture(64, 64, [](int, int) { return true; })));
        mHeal->setScale(2.0f);
        return mSurface.Initialize(mHull, eng::Rect(0, 0, kHullWidth, kHullHeight), kScale, mParent, true,
                                   nullptr);
    }
    ~ScratchBench() {
        mSurface.Terminate();
        for (eng::Node* node : mKept) node->release();
        eng::Director::instance().reset();
        eng::ScreenRenderHook::uninstall();
        eng::AutoreleasePool::current().drain();
    }
    // One hit on the place after the last; the coating comes back, untimed, after every round.
    void Hit(benchmark::State& state, bool withBudget) {
        if (mNext == kPlaces) {
            state.PauseTiming();
            mSurface.Heal(mHeal, eng::Point(0, 64), 0.0f, false);
            mSurface.UpdateHealAfter();
            mNext = 0;
            state.ResumeTiming();
        }
        const int column = mNext % (256 / kBrushCells);
        const int row = mNext / (256 / kBrushCells);
        ++mNext;
        mShot.mBrush->setPosition(
            eng::Point(-128.0f + kBrushCells * (column + 0.5f), kBrushCells * (row + 0.5f)));
        int budget = kEndlessBudget;
        benchmark::DoNotOptimize(mSurface.Hit(&mShot, withBudget ? &budget : nullptr));
    }
    uint32_t Hp() const { return mSurface.Hp(); }

private:
    template <class T>
    T* Keep(T* node) {
        node->retain();
        mKept.push_back(node);
        return node;
    }

    CScratch3 mSurface;
    Shot mShot;
    eng::Node* mParent = nullptr;
    eng::Sprite* mHull = nullptr;
    eng::Sprite* mHeal = nullptr;
    std::vector<eng::Node*> mKept;
    int mNext = 0;
};

void RunHits(benchmark::State& state, bool withBudget) {
    ScratchBench bench;
    if (!bench.Start()) {
        state.SkipWithError("gles2 renderer did not start or the mask was not built");
        return;
    }
    for (auto _ : state) bench.Hit(state, withBudget);
    state.counters["cells read"] = withBudget ? 33.0 * 33.0 : 256.0 * 128.0;
}

void BM_BulletHitBudgetRectangle(benchmark::State& state) {
    RunHits(state, true);
}

void BM_BulletHitFullReadBack(benchmark::State& state) {
    RunHits(state, false);
}

}  // namespace

BENCHMARK(BM_BulletHitBudgetRectangle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletHitFullReadBack)->Unit(benchmark::kMicrosecond);
