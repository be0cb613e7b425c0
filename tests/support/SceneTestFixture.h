// Fixture for engine tests that run frames: a director back at its start-up state with a running scene,
// and a helper that steps frames of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine_testing {

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        director().reset();
        mScene = eng::Scene::create();
        director().runWithScene(mScene);
    }
    void TearDown() override { director().reset(); }

    static eng::Director& director() { return eng::Director::instance(); }
    eng::Scene* scene() const { return mScene; }
    // Runs `count` frames of 1/60 s.
    static void StepFrames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) director().mainLoop(dt);
    }

private:
    eng::Scene* mScene = nullptr;
};

}  // namespace engine_testing
