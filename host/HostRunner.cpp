#include "HostRunner.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <typeinfo>

#include "HostTestScene.h"
#include "app/CSceneManager.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/render/RenderHook.h"
#include "engine/render/RenderShowcase.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace host {
namespace {

// The game's design resolution; the surface size only changes the fit.
constexpr float kDesignWidth = 1136.0f;
constexpr float kDesignHeight = 640.0f;

std::string TypeName(const eng::Node* node) {
    const char* mangled = typeid(*node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

}  // namespace

HostRunner::HostRunner(const HostOptions& options, std::string builtInClassPath)
    : mOptions(options), mBuiltInClassPath(std::move(builtInClassPath)) {}

bool HostRunner::Begin(const std::vector<ScriptStep>& steps) {
    mSteps = steps;
    eng::MainThreadQueue::Instance().SetMainThread();
    std::string error;
    if (!mJava.Begin(mOptions, mBuiltInClassPath, error)) {
        fprintf(stderr, "brivel-host: %s\n", error.c_str());
        return false;
    }
    eng::Director& director = eng::Director::Instance();
    director.SetFrameSize(eng::Size(static_cast<float>(mOptions.width), static_cast<float>(mOptions.height)));
    eng::RendererKind kind =
        mOptions.renderer == "gles2" ? eng::RendererKind::Gles2 : eng::RendererKind::Null;
    if (!eng::RenderHook::install(kind, mOptions.width, mOptions.height)) {
        fprintf(stderr, "brivel-host: the %s renderer did not start\n", mOptions.renderer.c_str());
        return false;
    }
    mRendererInstalled = true;
    // Until the game's launch entry exists, the engine runs a stand-in scene at the design size.
    director.SetDesignResolutionSize(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::ShowAll);
    director.SetAnimationInterval(1.0 / mOptions.fps);
    director.SetDisplayStats(false);
    director.RunWithScene(CreateFirstScene());
    printf("brivel-host: surface %dx%d, %s renderer, %.6g fps, Java side: %s\n", mOptions.width,
           mOptions.height, mOptions.renderer.c_str(), mOptions.fps, mOptions.jvm ? "VM" : "recorder");
    return true;
}

eng::Scene* HostRunner::CreateFirstScene() const {
    std::string scene = mOptions.scene;
    if (scene.empty()) scene = mOptions.screenshotPath.empty() ? "empty" : "showcase";
    if (scene == "test") return CreateHostTestScene();
    if (scene == "showcase") return eng::CreateRenderShowcaseScene();
    return eng::Scene::create();
}

int HostRunner::Run() {
    eng::Director& director = eng::Director::Instance();
    const float frameSeconds = static_cast<float>(1.0 / mOptions.fps);
    int limit = mOptions.frames >= 0 ? mOptions.frames
                                     : (mSteps.empty() && mOptions.scriptPath.empty() ? kDefaultFrames : -1);
    size_t next = 0;
    int waiting = 0;
    const ScriptStep* sceneWait = nullptr;
    int sceneWaitLeft = 0;
    for (;;) {
        while (waiting == 0 && !sceneWait && next < mSteps.size()) {
            const ScriptStep& step = mSteps[next++];
            if (step.kind == ScriptStep::Kind::Wait) {
                waiting = step.frames;
            } else if (step.kind == ScriptStep::Kind::WaitScene) {
                if (GetTopSceneKey() != step.text) {
                    sceneWait = &step;
                    sceneWaitLeft = step.frames;
                }
            } else if (!RunStep(step)) {
                return kExitStepFailed;
            }
        }
        bool scriptDone = next >= mSteps.size() && waiting == 0 && !sceneWait;
        if (limit >= 0 ? mFrame >= limit : scriptDone) break;

        director.MainLoop(frameSeconds);
        ++mFrame;
        if (waiting > 0) --waiting;
        PrintEvents();
        if (sceneWait) {
            if (GetTopSceneKey() == sceneWait->text) {
                sceneWait = nullptr;
            } else if (--sceneWaitLeft <= 0) {
                std::string top = GetTopSceneKey();
                top = top.empty() ? std::string("no game scene") : "\"" + top + "\"";
                Fail(*sceneWait, "scene \"" + sceneWait->text + "\" not on top after " +
                                     std::to_string(sceneWait->frames) + " frames (top: " + top + ")");
                return kExitStepFailed;
            }
        }
    }
    printf("brivel-host: ran %d frames, game time %.2f s\n", mFrame, mGameTime);
    if (!mOptions.screenshotPath.empty()) {
        if (mFrame == 0) {
            director.MainLoop(frameSeconds);
            ++mFrame;
        }
        if (!eng::RenderHook::instance().saveScreenshot(mOptions.screenshotPath)) {
            fprintf(stderr, "brivel-host: could not write the screenshot %s\n",
                    mOptions.screenshotPath.c_str());
            return kExitStepFailed;
        }
        printf("frame %d: screenshot %s\n", mFrame, mOptions.screenshotPath.c_str());
    }
    fflush(stdout);
    return kExitOk;
}

void HostRunner::End() {
    eng::Director::Instance().Reset();
    if (mRendererInstalled) eng::RenderHook::uninstall();
    mRendererInstalled = false;
}

bool HostRunner::RunStep(const ScriptStep& step) {
    eng::Director& director = eng::Director::Instance();
    std::string error;
    switch (step.kind) {
        case ScriptStep::Kind::Background:
            director.StopAnimation();
            printf("frame %d: background\n", mFrame);
            return true;
        case ScriptStep::Kind::Foreground:
            director.StartAnimation();
            printf("frame %d: foreground\n", mFrame);
            return true;
        case ScriptStep::Kind::Screenshot: {
            if (mOptions.renderer != "gles2") return Fail(step, "screenshot needs --renderer gles2");
            std::filesystem::path path(step.text);
            if (path.is_relative()) path = std::filesystem::path(mOptions.screenshotDir) / path;
            if (!eng::RenderHook::instance().saveScreenshot(path.string())) {
                return Fail(step, "could not write the screenshot " + path.string());
            }
            printf("frame %d: screenshot %s\n", mFrame, path.string().c_str());
            return true;
        }
        case ScriptStep::Kind::WebCall:
            if (!mJava.WebCall(step.text, error)) return Fail(step, error);
            printf("frame %d: webcall %s\n", mFrame, step.text.c_str());
            return true;
        case ScriptStep::Kind::JavaSet:
            if (!mJava.JavaSet(step.text, step.value, error)) return Fail(step, error);
            return true;
        case ScriptStep::Kind::Print:
            printf("frame %d: %s\n", mFrame, step.text.c_str());
            return true;
        case ScriptStep::Kind::Wait:
        case ScriptStep::Kind::WaitScene:
            return true;
    }
    return true;
}

bool HostRunner::Fail(const ScriptStep& step, const std::string& why) {
    fflush(stdout);
    fprintf(stderr, "brivel-host: script line %d: %s\n", step.line, why.c_str());
    return false;
}

std::string HostRunner::GetTopSceneKey() {
    CSceneManager* manager = CSceneManager::mpInstance;
    if (!manager || manager->GetStack().empty()) return {};
    return manager->CurrentSceneName();
}

void HostRunner::PrintEvents() {
    eng::Director& director = eng::Director::Instance();
    const eng::Scene* scene = director.GetRunningScene();
    if (scene != mScene) {
        mScene = scene;
        printf("frame %d: engine scene %s\n", mFrame, scene ? TypeName(scene).c_str() : "(none)");
    }
    std::string key = GetTopSceneKey();
    if (key != mSceneKey) {
        mSceneKey = key;
        printf("frame %d: scene %s\n", mFrame, key.empty() ? "(none)" : key.c_str());
    }
    mJava.PrintNewCalls(mFrame);
    mGameTime += director.GetDeltaTime();
    if (!mOptions.quiet && static_cast<int>(mGameTime) != mLastSecond) {
        mLastSecond = static_cast<int>(mGameTime);
        printf("frame %d, game time %.2f s\n", mFrame, mGameTime);
    }
    fflush(stdout);
}

}  // namespace host
