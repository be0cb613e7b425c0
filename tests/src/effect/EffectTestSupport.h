// Fixture of the effect tests: a running scene on the null renderer with a started stable node, the
// animation cache and the effect manager as the start-up makes them, files from the built content and a
// scratch directory, animation fixtures written with the animation writer, a sound file, and the audio
// record. The speed state, the texture cache and the search paths are put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CAppSound.h"
#include "app/CStable.h"
#include "effect/CEffectManager.h"
#include "engine/action/ActionInstant.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "ssplayer/CSSCache2.h"
#include "support/TestSupport.h"

namespace effect_test {

class EffectTest : public ::testing::Test {
protected:
    // Whole seconds and frames of 8 per second add up exactly in floats.
    static constexpr float kTick = 0.125f;

    void SetUp() override;
    void TearDown() override;

    // One director frame: the stable node's update (the manager removes finished effects) comes first.
    static void Frame(float dt = kTick);
    static void Frames(int count, float dt = kTick);
    // Writes the animation built from `json` as `path` under the scratch directory (folders made).
    void WriteAnime(const std::string& path, const std::string& json);
    // Writes a 4 x 4 white PNG as `path` under the scratch directory (folders made).
    void WritePicture(const std::string& path);
    // An end action that counts its runs in `count`.
    static eng::CallFunc* Counter(int* count);
    // Plays of the sound file `file` in the audio record.
    static int PlaysOf(const std::string& file);

    testing_support::TempDir mDir;
    std::vector<std::string> mSavedPaths;
    std::unique_ptr<CSSCache2> mCache;
    std::unique_ptr<CAppSound> mSound;
    eng::Scene* mScene = nullptr;
    CStable* mStable = nullptr;
    CEffectManager* mManager = nullptr;
    // A sound effect file that exists.
    std::string mSe;
};

// A one-part animation of `frames` frames at 8 per second: part "p" of image "dot.png" at x = 10 per
// frame number.
std::string Strip(int frames);

}  // namespace effect_test
