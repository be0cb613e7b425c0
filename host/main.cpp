// brivel-host: stands in for the Android activity and its renderer. It sets up the Java side (a VM with
// the stand-ins, or a recorder), the renderer and the surface, drives the director's frames with a fixed
// frame time, runs an input script and prints what happens. It never plays the game's part: the game's
// own entry points take over the launch once they exist.
#include <cxxabi.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "HostJava.h"
#include "HostOptions.h"
#include "HostTestScene.h"
#include "InputScript.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/render/RenderHook.h"
#include "engine/render/RenderShowcase.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitStepFailed = 1;
constexpr int kExitBadUsage = 2;
// The game's design resolution; the surface size only changes the fit.
constexpr float kDesignWidth = 1136.0f;
constexpr float kDesignHeight = 640.0f;
// The Java VM handles SIGSEGV itself and keeps its memory to the end; AddressSanitizer must let it.
constexpr const char* kJvmSanitizerOptions = "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Under AddressSanitizer a VM can only start when the sanitizer was told so at process start: run the
// host again with the options added (once; the marker keeps it from looping).
void RestartForTheJvmIfNeeded(char** argv) {
    if (!kAddressSanitizer) return;
    const char* current = std::getenv("ASAN_OPTIONS");
    if (current && std::strstr(current, "handle_segv=0")) return;
    if (std::getenv("BRIVEL_HOST_RESTARTED")) return;
    std::string options = current && *current ? std::string(current) + ":" + kJvmSanitizerOptions
                                              : std::string(kJvmSanitizerOptions);
    setenv("ASAN_OPTIONS", options.c_str(), 1);
    setenv("BRIVEL_HOST_RESTARTED", "1", 1);
    fflush(nullptr);
    execv("/proc/self/exe", argv);
    fprintf(stderr, "brivel-host: could not restart with the sanitizer options for the Java VM\n");
}

std::string TypeName(const eng::Node* node) {
    const char* mangled = typeid(*node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

class Host {
public:
    explicit Host(const host::HostOptions& options) : mOptions(options) {}

    // Sets everything up; false with a message printed when something cannot start.
    bool Begin(const std::vector<host::ScriptStep>& steps) {
        mSteps = steps;
        eng::MainThreadQueue::Instance().SetMainThread();
        std::string error;
        if (!mJava.Begin(mOptions, BRIVEL_STANDIN_CLASSPATH, error)) {
            fprintf(stderr, "brivel-host: %s\n", error.c_str());
            return false;
        }
        eng::Director& director = eng::Director::Instance();
        director.SetFrameSize(
            eng::Size(static_cast<float>(mOptions.width), static_cast<float>(mOptions.height)));
        eng::RendererKind kind =
            mOptions.renderer == "gles2" ? eng::RendererKind::Gles2 : eng::RendererKind::Null;
        if (!eng::RenderHook::install(kind, mOptions.width, mOptions.height)) {
            fprintf(stderr, "brivel-host: the %s renderer did not start\n", mOptions.renderer.c_str());
            return false;
        }
        mRendererInstalled = true;
        // Until the game's launch entry exists, the engine runs an empty scene at the design size.
        director.SetDesignResolutionSize(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::ShowAll);
        director.SetAnimationInterval(1.0 / mOptions.fps);
        director.SetDisplayStats(false);
        director.RunWithScene(CreateFirstScene());
        printf("brivel-host: surface %dx%d, %s renderer, %.6g fps, Java side: %s\n", mOptions.width,
               mOptions.height, mOptions.renderer.c_str(), mOptions.fps, mOptions.jvm ? "VM" : "recorder");
        return true;
    }

    // Until the game's launch entry exists there is no game scene: the chosen stand-in runs.
    eng::Scene* CreateFirstScene() const {
        std::string scene = mOptions.scene;
        if (scene.empty()) scene = mOptions.screenshotPath.empty() ? "empty" : "showcase";
        if (scene == "test") return host::CreateHostTestScene();
        if (scene == "showcase") return eng::CreateRenderShowcaseScene();
        return eng::Scene::create();
    }

    // Runs the frames and the script; the exit status.
    int Run() {
        eng::Director& director = eng::Director::Instance();
        const float frameSeconds = static_cast<float>(1.0 / mOptions.fps);
        int limit = mOptions.frames >= 0
                        ? mOptions.frames
                        : (mSteps.empty() && mOptions.scriptPath.empty() ? host::kDefaultFrames : -1);
        size_t next = 0;
        int waiting = 0;
        for (;;) {
            while (waiting == 0 && next < mSteps.size()) {
                const host::ScriptStep& step = mSteps[next++];
                if (step.kind == host::ScriptStep::Kind::Wait) {
                    waiting = step.frames;
                } else if (!RunStep(step)) {
                    return kExitStepFailed;
                }
            }
            bool scriptDone = next >= mSteps.size() && waiting == 0;
            if (limit >= 0 ? mFrame >= limit : scriptDone) break;

            director.MainLoop(frameSeconds);
            ++mFrame;
            if (waiting > 0) --waiting;
            PrintEvents();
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
        return kExitOk;
    }

    void End() {
        eng::Director::Instance().Reset();
        if (mRendererInstalled) eng::RenderHook::uninstall();
    }

private:
    bool RunStep(const host::ScriptStep& step) {
        eng::Director& director = eng::Director::Instance();
        std::string error;
        switch (step.kind) {
            case host::ScriptStep::Kind::Background:
                director.StopAnimation();
                printf("frame %d: background\n", mFrame);
                return true;
            case host::ScriptStep::Kind::Foreground:
                director.StartAnimation();
                printf("frame %d: foreground\n", mFrame);
                return true;
            case host::ScriptStep::Kind::Screenshot: {
                if (mOptions.renderer != "gles2") return Fail(step, "screenshot needs --renderer gles2");
                std::filesystem::path path(step.text);
                if (path.is_relative()) path = std::filesystem::path(mOptions.screenshotDir) / path;
                if (!eng::RenderHook::instance().saveScreenshot(path.string())) {
                    return Fail(step, "could not write the screenshot " + path.string());
                }
                printf("frame %d: screenshot %s\n", mFrame, path.string().c_str());
                return true;
            }
            case host::ScriptStep::Kind::WebCall:
                if (!mJava.WebCall(step.text, error)) return Fail(step, error);
                printf("frame %d: webcall %s\n", mFrame, step.text.c_str());
                return true;
            case host::ScriptStep::Kind::JavaSet:
                if (!mJava.JavaSet(step.text, step.value, error)) return Fail(step, error);
                return true;
            case host::ScriptStep::Kind::Print:
                printf("frame %d: %s\n", mFrame, step.text.c_str());
                return true;
            case host::ScriptStep::Kind::Wait:
                return true;
        }
        return true;
    }

    bool Fail(const host::ScriptStep& step, const std::string& why) {
        fprintf(stderr, "brivel-host: script line %d: %s\n", step.line, why.c_str());
        return false;
    }

    void PrintEvents() {
        eng::Director& director = eng::Director::Instance();
        eng::Scene* scene = director.GetRunningScene();
        if (scene != mScene) {
            mScene = scene;
            printf("frame %d: scene %s\n", mFrame, scene ? TypeName(scene).c_str() : "(none)");
        }
        mJava.PrintNewCalls(mFrame);
        mGameTime += director.GetDeltaTime();
        if (!mOptions.quiet && static_cast<int>(mGameTime) != mLastSecond) {
            mLastSecond = static_cast<int>(mGameTime);
            printf("frame %d, game time %.2f s\n", mFrame, mGameTime);
        }
        fflush(stdout);
    }

    const host::HostOptions& mOptions;
    std::vector<host::ScriptStep> mSteps;
    host::HostJava mJava;
    bool mRendererInstalled = false;
    int mFrame = 0;
    double mGameTime = 0.0;
    int mLastSecond = -1;
    eng::Scene* mScene = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    host::HostOptions options;
    std::string error;
    switch (host::ParseHostOptions(argc, argv, options, error)) {
        case host::ParseOutcome::Help:
            fputs(host::HostUsage().c_str(), stdout);
            return kExitOk;
        case host::ParseOutcome::Error:
            fprintf(stderr, "brivel-host: %s (brivel-host --help lists the options)\n", error.c_str());
            return kExitBadUsage;
        case host::ParseOutcome::Run:
            break;
    }
    std::vector<host::ScriptStep> steps;
    if (!options.scriptPath.empty()) {
        std::string source;
        if (!ReadFile(options.scriptPath, source)) {
            fprintf(stderr, "brivel-host: cannot read the script %s\n", options.scriptPath.c_str());
            return kExitBadUsage;
        }
        if (!host::ParseInputScript(source, steps, error)) {
            fprintf(stderr, "brivel-host: %s: %s\n", options.scriptPath.c_str(), error.c_str());
            return kExitBadUsage;
        }
    }
    if (options.jvm) RestartForTheJvmIfNeeded(argv);

    Host host(options);
    if (!host.Begin(steps)) return kExitStepFailed;
    int status = host.Run();
    host.End();
    return status;
}
