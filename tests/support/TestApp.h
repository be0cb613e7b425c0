// A test app that boots the real library the way the Java side does (renderer initialisation with a
// surface size), on the null renderer or gles2 (where pixels are read back), with a fixed frame time, a
// set clock, the pinned time zone, a seeded lrand48 with its draw count from zero and a scratch writable
// directory; helpers to step frames, wait for a scene, press back and go to the background and back.
// Tests register scenes of their own with EnsureScene.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "app/CSceneFactory.h"
#include "engine/render/Renderer.h"
#include "support/ScratchWritableFolder.h"
#include "support/TestSupport.h"

namespace testing_support {

class TestApp {
public:
    // The moment the clock is pinned to (2014-07-11 10:00:00 in Tokyo) and the lrand48 seed.
    static constexpr int64_t kDefaultNow = 1405040400;
    static constexpr long kDefaultSeed = 20140711;
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    struct Options {
        int width = 1136;
        int height = 640;
        int64_t now = kDefaultNow;
        long seed = kDefaultSeed;
        eng::RendererKind renderer = eng::RendererKind::Null;
    };

    TestApp();
    explicit TestApp(const Options& options);
    // Tears the start-up's services down and puts the engine back to its start state.
    ~TestApp();
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    // Calls the renderer's initialisation entry: the library launches into the "startup" scene.
    void Boot();
    // Runs `count` frames of kFrameSeconds.
    void StepFrames(int count);
    // Runs frames until `done` holds (checked before each frame) or `maxFrames` ran; whether it held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames);
    // Runs frames, with `pause` of real time after each, until `done` holds (checked after each frame) or
    // `limit` has passed: for waits on a server or a worker thread; whether it held.
    bool StepWithPausesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                             std::chrono::milliseconds pause);
    // Runs frames until the top scene is named `key`.
    bool StepUntilScene(const std::string& key, int maxFrames);
    // The top scene's name ("*unknown*" without one).
    std::string CurrentScene() const;
    // The Android back key.
    void PressBack();
    void Background();
    void Foreground();

    const TempDir& GetWritable() const { return mWritable.GetDir(); }
    const Options& GetOptions() const { return mOptions; }
    // False when the chosen renderer did not start (gles2 without EGL).
    bool IsRendererReady() const { return mRendererReady; }

    // Registers `factory` under `key` unless the key is registered already; the record lives for the run.
    static void EnsureScene(const char* key, SceneFactoryFunction factory);

private:
    Options mOptions;
    // The start-up installs the game's file layer over the engine's: every app starts from plain files.
    ScratchWritableFolder mWritable;
    bool mRendererReady = false;
};

}  // namespace testing_support
