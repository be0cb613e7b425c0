#include "HostRunner.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>
#include <typeinfo>

#include "HostDebugMenu.h"
#include "HostDemoScenes.h"
#include "HostTestScene.h"
#include "RenderShowcase.h"
#include "ShownWidget.h"
#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSettings.h"
#include "app/CAppTool.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "battle/CBattleLayer2.h"
#include "battle/CBattleShip.h"
#include "bridge/BrivelEntry.h"
#include "data/MasterTableLayout.h"
#include "devserver/DevServerModule.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/input/GestureLayer.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JniHelper.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UIText.h"
#include "engine/ui/Widget.h"
#include "respack/ResourcePack.h"

namespace host {
namespace {

// The stand-in scenes' design resolution (the game's own); the surface size only changes the fit.
constexpr float kDesignWidth = 1136.0f;
constexpr float kDesignHeight = 640.0f;
// The one finger the script's gestures use.
constexpr int kFingerId = 0;
// A drag's moves when the script gives no number: enough steps for a gesture to read as a drag.
constexpr int kDefaultDragFrames = 10;
// A long tap's frames beyond the engine's long-tap time when the script gives no number.
constexpr int kLongTapExtraFrames = 2;
// How many missing content files a message names of each kind.
constexpr size_t kNamedMissingFiles = 3;
// Longest real time a frame waits for the in-process server's reply; past it the frame runs anyway (a
// reply that slow is a fault the game's own time-outs then show).
constexpr std::chrono::seconds kReplyWaitLimit{5};
constexpr std::chrono::microseconds kReplyPoll{200};
// The template of a run's own writable directory, in the system's temporary folder.
constexpr const char* kTemporaryDataPattern = "brivel-host-XXXXXX";
// The dialog labels printed, in order, when a dialog opens.
constexpr CAppModalUI2::eLabelKind kDialogLabels[] = {CAppModalUI2::kLabelTitle, CAppModalUI2::kLabel1,
                                                      CAppModalUI2::kLabel2, CAppModalUI2::kLabelCaution};

// The signal that asked the run to end, 0 while none did. The handler only stores it: the frame loop
// ends the run through the same end as a finished one, which removes the temporary folder.
volatile std::sig_atomic_t gStopSignal = 0;

void RecordStopSignal(int signal) {
    gStopSignal = signal;
}

// SIGINT and SIGTERM ask for the end; the handler is reset after the first, so that a second one ends
// a run that does not come to its end.
void CatchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = RecordStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

std::string TypeName(const eng::Node* node) {
    const char* mangled = typeid(*node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

bool IsWritableFolder(const std::filesystem::path& folder) {
    std::error_code failure;
    return std::filesystem::is_directory(folder, failure) && access(folder.c_str(), W_OK | X_OK) == 0;
}

// The folder a file will be written to.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// "2 of 36 master tables (a, b)" for the files of `wanted` that `root` lacks; "" when it has them all.
std::string DescribeMissing(const std::filesystem::path& root, const std::set<std::string>& wanted,
                            const char* what) {
    std::vector<std::string> missing;
    std::error_code failure;
    for (const std::string& file : wanted) {
        if (!std::filesystem::is_regular_file(root / file, failure)) missing.push_back(file);
    }
    if (missing.empty()) return {};
    std::string text =
        std::to_string(missing.size()) + " of " + std::to_string(wanted.size()) + " " + what + " (";
    for (size_t i = 0; i < missing.size() && i < kNamedMissingFiles; ++i)
        text += (i ? ", " : "") + missing[i];
    return text + (missing.size() > kNamedMissingFiles ? ", ...)" : ")");
}

// Points the dev server at the built-in resource set and announces its newest version, so that a
// device with less saved downloads it; what was set, for the start-up line.
std::string ResourceLine(const HostDefaults& defaults, devserver::DevServerOptions& options) {
    std::error_code failure;
    if (defaults.resourceDir.empty() || !std::filesystem::is_directory(defaults.resourceDir, failure)) {
        return "none (no built resource set)";
    }
    options.resourceDir = defaults.resourceDir;
    unsigned newest = 0;
    std::string error;
    if (!respack::ReadNewestVersion(defaults.resourceSourceDir, &newest, &error)) {
        return "the built-in set, the seed's version announced (" + error + ")";
    }
    options.announcedResourceVersion = static_cast<int>(newest);
    return "the built-in set, version " + std::to_string(newest) + " announced";
}

// A server from the dev server's module at `path`, not started; null with `error` set when the module
// cannot be opened or is not the one this host was built with. The module stays loaded: the server's
// threads and what it made run in it until the end.
std::unique_ptr<devserver::ModuleServer> CreateModuleServer(const std::string& path,
                                                            devserver::DevServerOptions options,
                                                            std::string& error) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        error = "the dev server module cannot be opened (" + std::string(why ? why : path) +
                "); it is built with brivel-host (target devserver_module)";
        return nullptr;
    }
    auto create =
        reinterpret_cast<decltype(&brivel_devserver_create)>(dlsym(module, devserver::kModuleEntryPoint));
    if (!create) {
        error = "\"" + path + "\" is not the dev server module (no " + devserver::kModuleEntryPoint + ")";
        dlclose(module);
        return nullptr;
    }
    // The module's lines go through this program's log.
    const eng::LogSink log = [](eng::LogLevel level, const std::string& tag, const std::string& message) {
        eng::LogTagged(level, tag.c_str(), "%s", message.c_str());
    };
    std::unique_ptr<devserver::ModuleServer> server;
    if (!create(devserver::kModuleInterfaceVersion, &options, &log, &server) || !server) {
        error = "the dev server module \"" + path + "\" was built for another brivel-host";
        return nullptr;
    }
    return server;
}

}  // namespace

std::string DescribeServerAnswer(const devserver::RequestRecord& record) {
    std::string line = "action " + std::to_string(record.action) + " " + record.path + " -> " +
                       std::to_string(record.httpStatus);
    if (!record.dataStatus.empty()) {
        line += ", dataStatus " + record.dataStatus;
        if (record.errorCode != 0 || !record.errorMessage.empty()) {
            line += ", errorCode " + std::to_string(record.errorCode) + " \"" + record.errorMessage + "\"";
        }
    }
    if (!record.error.empty() && record.error != record.errorMessage) line += " (" + record.error + ")";
    return line;
}

std::string FindMissingContent(const std::string& contentDir) {
    std::set<std::string> tables;
    for (const tMasterTableLayout& table : master_layout::kTables) tables.insert(table.mFile);
    std::set<std::string> layouts;
    for (int type = 1; type < CAppModalUI2::kUITypeCount; ++type) {
        const char* file = CAppModalUI2::LayoutFile(type);
        if (file && *file) layouts.insert(file);
    }
    std::string missingTables = DescribeMissing(contentDir, tables, "master tables");
    std::string missingLayouts = DescribeMissing(contentDir, layouts, "dialog layouts");
    if (missingTables.empty() || missingLayouts.empty()) return missingTables + missingLayouts;
    return missingTables + " and " + missingLayouts;
}

HostRunner::HostRunner(const HostOptions& options, HostDefaults defaults)
    : mOptions(options), mDefaults(std::move(defaults)) {}

HostRunner::~HostRunner() = default;

bool HostRunner::Begin(const std::vector<ScriptStep>& steps) {
    mSteps = steps;
    CatchStopSignals();
    eng::MainThreadQueue::instance().setMainThread();
    // What needs nothing started is checked first.
    if (!CheckOutputs() || (IsGame() && !SetUpFiles())) return false;
    PinSeedAndClock();
    std::string error;
    if (!mJava.Begin(mOptions, mDefaults.classPath, error)) {
        fprintf(stderr, "brivel-host: %s\n", error.c_str());
        return false;
    }
    // A Java VM puts handlers of its own in place, which would end the process without the run's end.
    if (mOptions.jvm && gStopSignal == 0) CatchStopSignals();
    eng::Director& director = eng::Director::instance();
    // The renderer's frame buffer takes the director's frame size, so the surface is set first.
    director.setFrameSize(eng::Size(static_cast<float>(mOptions.width), static_cast<float>(mOptions.height)));
    eng::RendererKind kind =
        mOptions.renderer == "gles2" ? eng::RendererKind::Gles2 : eng::RendererKind::Null;
    if (!eng::ScreenRenderHook::install(kind, mOptions.width, mOptions.height)) {
        fprintf(stderr, "brivel-host: the %s renderer cannot start with a %dx%d surface (--size)\n",
                mOptions.renderer.c_str(), mOptions.width, mOptions.height);
        return false;
    }
    mRendererInstalled = true;
    if (mOptions.devServer && !StartDevServer()) return false;
    if (mOptions.demoScenes) RegisterDemoScenes();
    if (mOptions.debugMenu) RegisterDebugMenuScenes();
    if (IsGame()) {
        // As the Java side does: the library load with the VM (none without --jvm), then the renderer's
        // initialisation with the surface size, which launches the game.
        JNI_OnLoad(eng::jni::GetJavaVM(), nullptr);
        Java_eng_lib_EngineRenderer_nativeInit(eng::jni::GetEnv(), nullptr, mOptions.width, mOptions.height);
        mGameLaunched = true;
        director.setScreenDPI(static_cast<float>(mOptions.dpi));
    } else {
        director.setDesignResolutionSize(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::ShowAll);
        director.setAnimationInterval(1.0 / mOptions.fps);
        director.setDisplayStats(false);
        director.runWithScene(CreateStandInScene());
    }
    printf("brivel-host: %s, surface %dx%d, %s renderer, %.6g fps, Java side: %s\n",
           IsGame() ? "game" : ("stand-in scene " + mOptions.scene).c_str(), mOptions.width, mOptions.height,
           mOptions.renderer.c_str(), mOptions.fps, mOptions.jvm ? "VM" : "recorder");
    return true;
}

bool HostRunner::CheckOutputs() const {
    std::vector<std::filesystem::path> folders;
    for (const ScriptStep& step : mSteps) {
        if (step.kind != ScriptStep::Kind::Screenshot) continue;
        std::filesystem::path path(step.text);
        folders.push_back(
            FolderOf(path.is_relative() ? std::filesystem::path(mOptions.screenshotDir) / path : path));
    }
    if (!mOptions.screenshotPath.empty()) folders.push_back(FolderOf(mOptions.screenshotPath));
    for (const std::filesystem::path& folder : folders) {
        if (!IsWritableFolder(folder)) {
            fprintf(stderr, "brivel-host: cannot write screenshots to \"%s\": no such writable folder\n",
                    folder.c_str());
            return false;
        }
    }
    return true;
}

bool HostRunner::SetUpFiles() {
    std::string content = mOptions.contentDir.empty() ? mDefaults.contentDir : mOptions.contentDir;
    std::error_code failure;
    if (content.empty() || !std::filesystem::is_directory(content, failure)) {
        fprintf(stderr, "brivel-host: no content folder \"%s\" (build the content, or give --content)\n",
                content.c_str());
        return false;
    }
    std::string missing = FindMissingContent(content);
    if (!missing.empty()) {
        fprintf(stderr,
                "brivel-host: \"%s\" is not a built content set: it lacks %s (build the content, or give "
                "--content)\n",
                content.c_str(), missing.c_str());
        return false;
    }
    std::string data = mOptions.dataDir;
    if (data.empty()) {
        std::filesystem::path base = std::filesystem::temp_directory_path(failure);
        std::string pattern = (base / kTemporaryDataPattern).string();
        if (failure || !mkdtemp(pattern.data())) {
            fprintf(stderr,
                    "brivel-host: cannot make a temporary writable directory in \"%s\" (%s); give --data\n",
                    base.c_str(), failure ? failure.message().c_str() : strerror(errno));
            return false;
        }
        data = mTemporaryDataDir = pattern;
        printf(
            "brivel-host: writable directory %s, fresh for this run and removed at its end (--data DIR "
            "keeps one)\n",
            data.c_str());
    } else {
        if (!std::filesystem::is_directory(data, failure)) std::filesystem::create_directories(data, failure);
        if (!IsWritableFolder(data)) {
            fprintf(stderr, "brivel-host: cannot use \"%s\" as the writable directory (--data): %s\n",
                    data.c_str(),
                    std::filesystem::exists(data, failure) ? "not a writable folder" : "it cannot be made");
            return false;
        }
        printf("brivel-host: writable directory %s (--data), kept with what the game saves\n", data.c_str());
    }
    eng::FileUtils* files = eng::FileUtils::instance();
    files->setWritablePath(data);
    files->setSearchPaths({content});
    return true;
}

bool HostRunner::StartDevServer() {
    devserver::DevServerOptions options;
    options.contentDir = mDefaults.serverContentDir;
    // The game's clock, pinned or not: the server runs in this process on its own threads.
    options.clock = [] { return static_cast<uint32_t>(eng::Clock::getTime()); };
    // A long run keeps no request log; each request is printed on the main thread's next pass instead.
    options.keepRequestLog = false;
    options.onRequest = [queued = mServerLinesQueued](const devserver::RequestRecord& record) {
        ++*queued;
        eng::MainThreadQueue::instance().post([queued, line = DescribeServerAnswer(record)] {
            printf("server: %s\n", line.c_str());
            fflush(stdout);
            --*queued;
        });
    };
    std::string resources = ResourceLine(mDefaults, options);
    std::string error;
    mDevServer = CreateModuleServer(mDefaults.devServerModule, std::move(options), error);
    if (!mDevServer) {
        fprintf(stderr, "brivel-host: %s\n", error.c_str());
        return false;
    }
    if (!mDevServer->Start()) {
        fprintf(stderr, "brivel-host: the dev server did not start (content at \"%s\")\n",
                mDefaults.serverContentDir.c_str());
        return false;
    }
    CAppSettings& settings = CAppSettings::Instance();
    settings.mApplicationServerUrl = mDevServer->GetBaseUrl();
    settings.mWebServerUrl = mDevServer->GetBaseUrl();
    settings.mResourceServerUrl = mDevServer->GetResourceBaseUrl();
    printf("brivel-host: dev server at %s\n", mDevServer->GetBaseUrl().c_str());
    printf("brivel-host: resource server: %s\n", resources.c_str());
    return true;
}

eng::Scene* HostRunner::CreateStandInScene() const {
    if (mOptions.scene == "test") return CreateHostTestScene();
    if (mOptions.scene == "showcase") return CreateRenderShowcaseScene();
    return eng::Scene::create();
}

void HostRunner::PinSeedAndClock() {
    if (!mOptions.seed && !mOptions.now) return;
    setenv("TZ", kPinnedTimeZone, 1);
    tzset();
    if (mOptions.seed) {
        srand48(*mOptions.seed);
        CAppTool::ResetRandCount();
    }
    AdvancePinnedClock();
    printf("brivel-host: time zone %s%s%s\n", kPinnedTimeZone,
           mOptions.seed ? (", seed " + std::to_string(*mOptions.seed)).c_str() : "",
           mOptions.now ? (", clock from " + std::to_string(*mOptions.now)).c_str() : "");
}

void HostRunner::AdvancePinnedClock() const {
    if (!mOptions.now) return;
    constexpr int64_t kMicroPerSecond = 1000000;
    const int64_t elapsed = std::llround(static_cast<double>(mFrame) * kMicroPerSecond / mOptions.fps);
    eng::Clock::setTimeOfDay(
        {*mOptions.now + elapsed / kMicroPerSecond, static_cast<int32_t>(elapsed % kMicroPerSecond)});
}

int HostRunner::Run() {
    eng::Director& director = eng::Director::instance();
    const float frameSeconds = static_cast<float>(1.0 / mOptions.fps);
    int limit = mOptions.frames >= 0 ? mOptions.frames
                                     : (mSteps.empty() && mOptions.scriptPath.empty() ? kDefaultFrames : -1);
    size_t next = 0;
    int waiting = 0;
    const ScriptStep* sceneWait = nullptr;
    int sceneWaitLeft = 0;
    const ScriptStep* aimWait = nullptr;
    int aimWaitLeft = 0;
    const ScriptStep* widgetWait = nullptr;
    int widgetWaitLeft = 0;
    for (;;) {
        if (const int signal = gStopSignal) {
            fflush(stdout);
            fprintf(stderr, "brivel-host: SIG%s before frame %d: ending the run\n", sigabbrev_np(signal),
                    mFrame);
            return kExitSignalBase + signal;
        }
        while (waiting == 0 && !sceneWait && !aimWait && !widgetWait && !mGesture.active &&
               next < mSteps.size()) {
            const ScriptStep& step = mSteps[next++];
            if (step.kind == ScriptStep::Kind::Tap || step.kind == ScriptStep::Kind::LongTap ||
                step.kind == ScriptStep::Kind::Drag || step.kind == ScriptStep::Kind::TapWidget ||
                step.kind == ScriptStep::Kind::Type || step.kind == ScriptStep::Kind::Pull) {
                if (!BeginGesture(step)) return kExitStepFailed;
            } else if (step.kind == ScriptStep::Kind::WaitAim) {
                if (!GunPoint(nullptr)) {
                    aimWait = &step;
                    aimWaitLeft = step.frames;
                }
            } else if (step.kind == ScriptStep::Kind::WaitWidget) {
                if (!FindShownWidget(step.text)) {
                    widgetWait = &step;
                    widgetWaitLeft = step.frames;
                }
            } else if (step.kind == ScriptStep::Kind::Wait) {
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
        // What the steps did (a pushed scene, the calls of the back key or a resume) shows before the
        // next frame's events, and before what that frame logs.
        if (mFrame > 0) PrintSceneChanges();
        mJava.PrintNewCalls(mFrame);
        fflush(stdout);
        bool scriptDone = next >= mSteps.size() && waiting == 0 && !sceneWait && !aimWait && !widgetWait &&
                          !mGesture.active;
        if (limit >= 0 ? mFrame >= limit : scriptDone) break;

        AwaitServerReplies();
        director.mainLoop(frameSeconds);
        ++mFrame;
        AdvancePinnedClock();
        // The overlay joins the game's stable node, which its start-up makes in its first frames.
        if (mOptions.debugMenu && !mDebugMenuOpen) mDebugMenuOpen = OpenDebugMenu();
        if (waiting > 0) --waiting;
        PrintEvents();
        StepGesture();
        if (aimWait) {
            if (GunPoint(nullptr)) {
                printf("frame %d: the gun asks for a pull\n", mFrame);
                aimWait = nullptr;
            } else if (--aimWaitLeft <= 0) {
                Fail(*aimWait,
                     "the gun did not ask for a pull in " + std::to_string(aimWait->frames) + " frames");
                return kExitStepFailed;
            }
        }
        if (widgetWait) {
            if (FindShownWidget(widgetWait->text)) {
                widgetWait = nullptr;
            } else if (--widgetWaitLeft <= 0) {
                Fail(*widgetWait, "no widget \"" + widgetWait->text + "\" shown after " +
                                      std::to_string(widgetWait->frames) + " frames");
                return kExitStepFailed;
            }
        }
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
            director.mainLoop(frameSeconds);
            ++mFrame;
            AdvancePinnedClock();
        }
        if (!eng::ScreenRenderHook::instance().saveScreenshot(mOptions.screenshotPath)) {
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
    if (mGameLaunched) {
        CStartup::Terminate();
        BrivelResetEntry();
        mGameLaunched = false;
    }
    eng::Director::instance().reset();
    if (mRendererInstalled) eng::ScreenRenderHook::uninstall();
    mRendererInstalled = false;
    if (mDevServer) mDevServer->Stop();
    if (mOptions.now) eng::Clock::clearOverride();
    // Lines the server posted after the last frame.
    eng::MainThreadQueue::instance().runPending();
    if (!mTemporaryDataDir.empty()) {
        std::error_code failure;
        std::filesystem::remove_all(mTemporaryDataDir, failure);
        if (failure) {
            fprintf(stderr, "brivel-host: could not remove the temporary writable directory %s (%s)\n",
                    mTemporaryDataDir.c_str(), failure.message().c_str());
        }
        mTemporaryDataDir.clear();
    }
}

void HostRunner::AwaitServerReplies() {
    if (!mDevServer || !mGameLaunched || eng::HttpClient::instance()->getInFlightCount() == 0) return;
    // The server queues its line before it answers, and the client queues the reply after: a queue
    // longer than the server's lines holds the reply (or something else that is ready).
    auto deadline = std::chrono::steady_clock::now() + kReplyWaitLimit;
    eng::MainThreadQueue& queue = eng::MainThreadQueue::instance();
    while (std::chrono::steady_clock::now() < deadline && gStopSignal == 0) {
        size_t pending = queue.getPendingCount();
        if (pending > static_cast<size_t>(mServerLinesQueued->load())) return;
        std::this_thread::sleep_for(kReplyPoll);
    }
}

bool HostRunner::RunStep(const ScriptStep& step) {
    eng::Director& director = eng::Director::instance();
    std::string error;
    switch (step.kind) {
        case ScriptStep::Kind::Background:
            printf("frame %d: background\n", mFrame);
            if (IsGame()) {
                Java_eng_lib_EngineRenderer_nativeOnPause(eng::jni::GetEnv(), nullptr);
            } else {
                director.stopAnimation();
            }
            return true;
        case ScriptStep::Kind::Foreground:
            printf("frame %d: foreground\n", mFrame);
            if (IsGame()) {
                Java_eng_lib_EngineRenderer_nativeOnResume(eng::jni::GetEnv(), nullptr);
            } else {
                director.startAnimation();
            }
            return true;
        case ScriptStep::Kind::ContextLost:
            if (!IsGame()) return Fail(step, "context-lost needs the game (--scene game)");
            if (!eng::Renderer::get()->recreateContext())
                return Fail(step, "the GL context could not be made again");
            printf("frame %d: context lost and made again\n", mFrame);
            Java_eng_lib_EngineRenderer_nativeInit(eng::jni::GetEnv(), nullptr, mOptions.width,
                                                   mOptions.height);
            return true;
        case ScriptStep::Kind::Screenshot: {
            if (mOptions.renderer != "gles2") return Fail(step, "screenshot needs --renderer gles2");
            std::filesystem::path path(step.text);
            if (path.is_relative()) path = std::filesystem::path(mOptions.screenshotDir) / path;
            if (!eng::ScreenRenderHook::instance().saveScreenshot(path.string())) {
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
        case ScriptStep::Kind::PushScene: {
            printf("frame %d: push %s\n", mFrame, step.text.c_str());
            CSceneManager* manager = CSceneManager::mpInstance;
            if (!manager) return Fail(step, "the game has no scene manager yet");
            if (!manager->_State(step.text.c_str(), nullptr, true)) {
                return Fail(step, "scene \"" + step.text + "\" did not open");
            }
            return true;
        }
        case ScriptStep::Kind::Back:
            printf("frame %d: back key\n", mFrame);
            eng::KeypadDispatcher::instance().backClicked();
            return true;
        case ScriptStep::Kind::Tap:
        case ScriptStep::Kind::TapWidget:
        case ScriptStep::Kind::Type:
        case ScriptStep::Kind::LongTap:
        case ScriptStep::Kind::Drag:
        case ScriptStep::Kind::Wait:
        case ScriptStep::Kind::WaitScene:
        case ScriptStep::Kind::WaitAim:
        case ScriptStep::Kind::WaitWidget:
        case ScriptStep::Kind::Pull:
            return true;
    }
    return true;
}

bool HostRunner::Fail(const ScriptStep& step, const std::string& why) {
    fflush(stdout);
    fprintf(stderr, "brivel-host: script line %d: %s\n", step.line, why.c_str());
    return false;
}

bool HostRunner::BeginGesture(const ScriptStep& step) {
    mGesture = Gesture{};
    mGesture.fromX = mGesture.toX = step.x;
    mGesture.fromY = mGesture.toY = step.y;
    mGesture.frames = 1;
    switch (step.kind) {
        case ScriptStep::Kind::Drag:
            mGesture.drag = true;
            mGesture.toX = step.toX;
            mGesture.toY = step.toY;
            mGesture.frames = step.frames > 0 ? step.frames : kDefaultDragFrames;
            printf("frame %d: drag %g,%g to %g,%g\n", mFrame, step.x, step.y, step.toX, step.toY);
            break;
        case ScriptStep::Kind::Pull: {
            eng::Point gun;
            if (!GunPoint(&gun)) return Fail(step, "the gun does not ask for a pull");
            const float radians = step.x * 3.14159265f / 180.0f;
            mGesture.drag = true;
            mGesture.fromX = gun.x;
            mGesture.fromY = gun.y;
            mGesture.toX = gun.x + std::cos(radians) * step.y;
            mGesture.toY = gun.y + std::sin(radians) * step.y;
            mGesture.frames = kDefaultDragFrames;
            printf("frame %d: pull %g degrees, %g long\n", mFrame, step.x, step.y);
            break;
        }
        case ScriptStep::Kind::LongTap:
            mGesture.frames =
                step.frames > 0
                    ? step.frames
                    : static_cast<int>(std::ceil(eng::GestureLayer::kLongTapSeconds * mOptions.fps)) +
                          kLongTapExtraFrames;
            printf("frame %d: long tap %g,%g\n", mFrame, step.x, step.y);
            break;
        case ScriptStep::Kind::TapWidget:
        case ScriptStep::Kind::Type: {
            eng::ui::Widget* widget = FindShownWidget(step.text);
            if (!widget) return Fail(step, "no widget \"" + step.text + "\" is shown");
            bool type = step.kind == ScriptStep::Kind::Type;
            if (type && !host::IsTypeable(widget)) {
                return Fail(step, "the widget \"" + step.text + "\" is not a text field or edit box");
            }
            const eng::Size& size = widget->getSize();
            eng::Point centre =
                widget->convertToWorldSpace(eng::Point(size.width * 0.5f, size.height * 0.5f));
            mGesture.fromX = mGesture.toX = centre.x;
            mGesture.fromY = mGesture.toY = centre.y;
            mGesture.type = type;
            mGesture.field = step.text;
            mGesture.text = step.value;
            printf("frame %d: %s %s at %g,%g\n", mFrame, type ? "type into" : "tap", step.text.c_str(),
                   centre.x, centre.y);
            break;
        }
        default:
            printf("frame %d: tap %g,%g\n", mFrame, step.x, step.y);
            break;
    }
    mGesture.active = true;
    eng::TouchDispatcher::instance().touchBegan(kFingerId, eng::Point(mGesture.fromX, mGesture.fromY));
    return true;
}

void HostRunner::StepGesture() {
    if (!mGesture.active) return;
    ++mGesture.done;
    eng::TouchDispatcher& touches = eng::TouchDispatcher::instance();
    if (mGesture.drag) {
        float t = static_cast<float>(mGesture.done) / static_cast<float>(mGesture.frames);
        touches.touchMoved(kFingerId, eng::Point(mGesture.fromX + (mGesture.toX - mGesture.fromX) * t,
                                                 mGesture.fromY + (mGesture.toY - mGesture.fromY) * t));
    }
    if (mGesture.done >= mGesture.frames) {
        touches.touchEnded(kFingerId, eng::Point(mGesture.toX, mGesture.toY));
        mGesture.active = false;
        if (mGesture.type) {
            // The keyboard's text reaches the field once it has been tapped.
            host::TypeInto(FindShownWidget(mGesture.field), mGesture.text);
        }
    }
}

// The battle state in which the player's gun waits for a pull.
constexpr int kAimState = 5;

bool HostRunner::GunPoint(eng::Point* gun) {
    CBattleLayer2* layer = CBattleLayer2::gInstance;
    if (!layer || layer->nState != kAimState || layer->mTurnSide != 0 || !layer->isTouchEnabled()) {
        return false;
    }
    CBattleShip* ship = layer->PlayerSlot().mShip;
    if (!ship) return false;
    if (gun) *gun = ship->GunHeadW();
    return true;
}

std::string HostRunner::GetTopSceneKey() {
    CSceneManager* manager = CSceneManager::mpInstance;
    if (!manager || manager->GetStack().empty()) return {};
    return manager->CurrentSceneName();
}

void HostRunner::PrintEvents() {
    eng::Director& director = eng::Director::instance();
    PrintSceneChanges();
    PrintDialogs();
    mJava.PrintNewCalls(mFrame);
    mGameTime += director.getDeltaTime();
    if (!mOptions.quiet && static_cast<int>(mGameTime) != mLastSecond) {
        mLastSecond = static_cast<int>(mGameTime);
        printf("frame %d, game time %.2f s\n", mFrame, mGameTime);
    }
    fflush(stdout);
}

void HostRunner::PrintSceneChanges() {
    const eng::Scene* scene = eng::Director::instance().getRunningScene();
    if (scene != mScene) {
        mScene = scene;
        printf("frame %d: engine scene %s\n", mFrame, scene ? TypeName(scene).c_str() : "(none)");
    }
    std::string key = GetTopSceneKey();
    if (key != mSceneKey) {
        mSceneKey = key;
        // A stack of several scenes is shown bottom first after the top's key.
        std::string stack;
        if (CSceneManager* manager = CSceneManager::mpInstance; manager && manager->GetStack().size() > 1) {
            for (const CSceneBase* scene : manager->GetStack()) {
                stack +=
                    (stack.empty() ? " (stack: " : " < ") + std::string(scene->mName ? scene->mName : "?");
            }
            stack += ")";
        }
        printf("frame %d: scene %s%s\n", mFrame, key.empty() ? "(none)" : key.c_str(), stack.c_str());
    }
}

void HostRunner::PrintDialogs() {
    CAppModalUIManager* manager = CAppModalUIManager::mpInstance;
    std::map<const CAppModalUI2*, std::string> shown;
    if (manager) {
        for (const CAppModalUI2* dialog : manager->GetDialogs()) {
            if (!dialog || !dialog->IsShow()) continue;
            std::string texts;
            for (CAppModalUI2::eLabelKind kind : kDialogLabels) {
                const eng::ui::LabelBMFont* label = dialog->GetLabelInstance(kind);
                if (!label || !label->isVisible() || label->getStringValue().empty()) continue;
                // One line per dialog: the text's own line breaks are written as \n.
                std::string text = label->getStringValue();
                for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2)
                    text.replace(at, 1, "\\n");
                texts += (texts.empty() ? "\"" : " \"") + text + "\"";
            }
            if (texts.empty()) texts = "(no text)";
            auto previous = mDialogTexts.find(dialog);
            if (previous == mDialogTexts.end() || previous->second != texts) {
                const char* layout = CAppModalUI2::LayoutFile(dialog->GetLayoutType());
                printf("frame %d: dialog %s: %s\n", mFrame, layout && *layout ? layout : "(own layout)",
                       texts.c_str());
            }
            shown[dialog] = texts;
        }
    }
    mDialogTexts = std::move(shown);
}

}  // namespace host
