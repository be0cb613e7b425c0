// Fixtures of the animation tests: animation files built from readable sources with the animation writer,
// pictures made in memory and kept in the engine's texture cache under image names, and a running scene on
// the null renderer with the game-speed state put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "ssplayer/SSPlayer.h"

namespace ss_test {

// The file built from `json`; a failed build or a refused file fails the test and gives null.
SSAnimationDataPtr Build(const std::string& json);
// The file's bytes, for tests that corrupt them.
std::vector<uint8_t> Bytes(const std::string& json);
// A width x height picture of one colour in the texture cache under `name` (premultiplied).
eng::Texture2D* AddPicture(const std::string& name, int width = 16, int height = 16,
                           const eng::Color4B& color = eng::Color4B(255, 255, 255, 255));

// A running scene with a fresh director; textures, the blend sprite cache and the speed state are
// cleared after each test.
class SceneTest : public ::testing::Test {
protected:
    static constexpr float kTick = 0.125f;

    void SetUp() override;
    void TearDown() override;
    // One director frame of `dt` seconds (updates, actions, drawing).
    static void Frame(float dt = kTick);

    eng::Scene* mScene = nullptr;
};

}  // namespace ss_test
