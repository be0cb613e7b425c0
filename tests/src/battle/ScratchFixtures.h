// Fixtures of the scratch tests: pictures whose alpha shapes the counts depend on (made here, so that a
// test states the shape it counts), a gles2 set-up for the tests that read pixels back, and recording
// fakes of the shot sprite, the mediator's icon effects and the effects themselves.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppDelegate.h"
#include "battle/CScratchBG.h"
#include "battle/IBattleScratchSprite.h"
#include "battle/tScratchIconSet.h"
#include "engine/base/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace scratch_test {

// Hull picture "fixture/hull.png", 200 x 120: opaque from (8, 8) to (192, 112) with a transparent hole
// from (40, 40) to (80, 64) (picture pixels, top-left origin). Every edge lies on a multiple of 4, so
// the mask drawn at 0.5 or 0.25 reads crisp alpha under linear filtering.
constexpr const char* kHullFile = "fixture/hull.png";
constexpr int kHullWidth = 200;
constexpr int kHullHeight = 120;
// Brush atlas: the clip (128, 332, 64, 64) opaque, the clip (256, 386, 64, 64) at alpha 128, the rest
// transparent.
constexpr const char* kBrushAtlas = "Effect/tex/shell_all00.png";
constexpr float kOpaqueClip[4] = {128, 332, 64, 64};
constexpr float kHalfClip[4] = {256, 386, 64, 64};
// An opaque 64 x 64 heal picture, and a 16 x 16 opaque finger-line picture.
constexpr const char* kHealFile = "fixture/heal.png";
constexpr const char* kLineFile = "fixture/line.png";

// Encodes width x height pixels given by `pixel(x, y)` (top-left origin, straight alpha) and keeps
// them in the texture cache under `key`, decoded again after a context loss.
eng::Texture2D* AddPicture(const std::string& key, int width, int height,
                           const std::function<eng::Color4B(int x, int y)>& pixel);
// The hull, brush, heal and line pictures above.
void AddScratchPictures();

// The director reset, and the renderer of `kind` (gles2 by default) hooked in on a 64 x 64 frame.
class RendererTest : public ::testing::Test {
protected:
    explicit RendererTest(eng::RendererKind kind = eng::RendererKind::Gles2) : mKind(kind) {}
    void SetUp() override;
    void TearDown() override;
    // The context goes, then the engine's foreground path rebuilds its programs and cached textures.
    static void LoseContext();

    eng::RendererKind mKind;
};

// A shot's sprite as the surface sees it.
class FakeScratchSprite : public IBattleScratchSprite {
public:
    eng::Sprite* Sprite() const override { return mSprite; }
    eng::Sprite* LineSprite() const override { return mLine; }
    float Rotation() const override { return mRotation; }
    float Scale() const override { return mScale; }

    eng::Sprite* mSprite = nullptr;
    eng::Sprite* mLine = nullptr;
    float mRotation = 0.0f;
    float mScale = 1.0f;
};

// An appear effect that records how it was driven.
class FakeEffect : public IScratchIconEffect {
public:
    void ShowAndPlay(bool on) override { mPlays.push_back(on); }
    void RemoveFromManager() override { ++mRemoved; }
    bool IsHeld() const override { return mRemoved == 0; }

    std::vector<bool> mPlays;
    int mRemoved = 0;
};

// The mediator's icon effects: a prepared set gets a fresh FakeEffect (shared with the set); a call
// without a set is counted.
class RecordingAppear : public IScratchIconAppear {
public:
    void ScratchIconAppear(eng::Sprite* icon, tScratchIconSet* set) override;

    std::vector<std::shared_ptr<FakeEffect>> mEffects;
    std::vector<eng::Sprite*> mPrepared;
    std::vector<eng::Sprite*> mPlayedAtOnce;
};

}  // namespace scratch_test
