/*
 * Boots and drives the library in-process through the same native entry points the Java side
 * calls. Construction fixes the sources of variation (time zone, random seed, clock) and resets
 * the engine singletons, Boot launches the library, and the stepping helpers then advance the
 * director by a fixed frame time. Because the state is process-wide, only one app should be alive
 * at a time.
 */
#include "support/TestApp.h"

#include <cstdlib>
#include <ctime>
#include <deque>
#include <memory>
#include <thread>

#include "app/CAppTool.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "bridge/BrivelEntry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/scene/Director.h"

namespace testing_support {

namespace {

constexpr const char* kTimeZone = "Asia/Tokyo";

}  // namespace

TestApp::TestApp() : TestApp(Options()) {}

TestApp::TestApp(const Options& options) : mOptions(options) {
    setenv("TZ", kTimeZone, 1);
    // Makes the C library take up the changed TZ for local time conversions.
    tzset();
    srand48(options.seed);
    CAppTool::ResetRandCount();
    eng::Clock::setTime(options.now);
    eng::MainThreadQueue::instance().setMainThread();
    eng::Director::instance().reset();
    eng::AudioEngine::instance().reset();
    mRendererReady = eng::ScreenRenderHook::install(options.renderer, options.width, options.height);
}

TestApp::~TestApp() {
    // Start-up services end while the director and renderer still exist, and the director is reset
    // before its render hook goes. The scratch folder, being a member, outlives this whole body.
    CStartup::Terminate();
    BrivelResetEntry();
    eng::Director::instance().reset();
    eng::ScreenRenderHook::uninstall();
    eng::AudioEngine::instance().reset();
    eng::Clock::clearOverride();
}

void TestApp::Boot() {
    Java_eng_lib_EngineRenderer_nativeInit(nullptr, nullptr, mOptions.width, mOptions.height);
}

void TestApp::StepFrames(int count) {
    for (int i = 0; i < count; ++i) eng::Director::instance().mainLoop(kFrameSeconds);
}

bool TestApp::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        StepFrames(1);
    }
    // One more check for the last frame's effect: with maxFrames 5 there are up to six checks
    // around five frames, and with 0 just this one.
    return done();
}

bool TestApp::StepWithPausesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                                  std::chrono::milliseconds pause) {
    // Measured on the steady clock, which the pinned engine clock does not affect. A limit of zero
    // returns false without running a frame.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        StepFrames(1);
        if (done()) return true;
        std::this_thread::sleep_for(pause);
    }
    return false;
}

bool TestApp::StepUntilScene(const std::string& key, int maxFrames) {
    return StepUntil([&] { return CurrentScene() == key; }, maxFrames);
}

std::string TestApp::CurrentScene() const {
    CSceneManager* manager = CSceneManager::mpInstance;
    return manager ? manager->CurrentSceneName() : CSceneManager::kUnknownSceneName;
}

void TestApp::PressBack() {
    eng::KeypadDispatcher::instance().backClicked();
}

void TestApp::Background() {
    Java_eng_lib_EngineRenderer_nativeOnPause(nullptr, nullptr);
}

void TestApp::Foreground() {
    Java_eng_lib_EngineRenderer_nativeOnResume(nullptr, nullptr);
}

void TestApp::EnsureScene(const char* key, SceneFactoryFunction factory) {
    // Static, so that a scene registered by one test stays valid for later tests in the same
    // process, where the key is found and not registered twice.
    static std::deque<std::unique_ptr<CSceneFactoryMethod>> records;
    if (CSceneFactory::Find(key) != nullptr) return;
    records.push_back(std::make_unique<CSceneFactoryMethod>(key, factory));
}

}  // namespace testing_support
