// brivel-host's run: sets up the Java side, the renderer and the surface, drives the director's frames
// with a fixed frame time, runs the script's steps between frames and prints what happens (engine and
// game scene changes, Java calls, steps). Main thread only; one runner per process at a time.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HostJava.h"
#include "HostOptions.h"
#include "InputScript.h"
#include "engine/base/Geometry.h"

namespace eng {
class Scene;
}

class CAppModalUI2;

namespace devserver {
class ModuleServer;
struct RequestRecord;
}  // namespace devserver

namespace host {

// Exit statuses of the host: a step failed (1); bad options, a bad script or a set-up that cannot start (2).
constexpr int kExitOk = 0;
constexpr int kExitStepFailed = 1;
constexpr int kExitBadUsage = 2;
// Ended by SIGINT or SIGTERM: 128 + the signal's number (130, 143), as a shell reports a signal's end.
constexpr int kExitSignalBase = 128;

// What the build knows: where it put the stand-in classes and the content.
struct HostDefaults {
    std::string classPath;
    std::string contentDir;
    std::string serverContentDir;  // the dev server's seed state and canned replies
    // The built-in resource set the dev server serves ("": none) and its sources, whose manifest names
    // the newest version, which the server then announces.
    std::string resourceDir;
    std::string resourceSourceDir;
    // The dev server's module, opened for --devserver only.
    std::string devServerModule;
};

// A server line: the action and path, then what came back (HTTP status, the reply's dataStatus and its
// error code and message when it carries one, why a request was refused).
std::string DescribeServerAnswer(const devserver::RequestRecord& record);

// What a content folder lacks of a built content set (the master tables and the dialog layouts the game
// reads), named; "" when nothing is missing.
std::string FindMissingContent(const std::string& contentDir);

class HostRunner {
public:
    HostRunner(const HostOptions& options, HostDefaults defaults);
    ~HostRunner();

    // Sets everything up; false with a message on stderr when something cannot start (nothing has run).
    bool Begin(const std::vector<ScriptStep>& steps);
    // Runs the frames and the steps; the exit status. SIGINT or SIGTERM (caught from Begin on) ends it
    // before the next frame with kExitSignalBase + the signal; a second one ends the process at once.
    int Run();
    // Ends the scene, stops the renderer and removes the run's temporary writable directory.
    void End();

    int GetFrame() const { return mFrame; }

private:
    eng::Scene* CreateStandInScene() const;
    bool IsGame() const { return mOptions.scene == "game"; }
    // What can be checked before anything starts: the screenshot folders; false with a message.
    bool CheckOutputs() const;
    // Points the engine's files at the content and the writable directory (a fresh temporary one unless
    // --data names one); false when the content is not a built set or the directory is not writable.
    bool SetUpFiles();
    // Opens the dev server's module, starts a server from it in-process and points the game's server
    // settings at it; false with a message when the module cannot be opened or the server cannot start.
    bool StartDevServer();
    // One step that takes no frames; false when it failed (the message is printed).
    bool RunStep(const ScriptStep& step);
    bool Fail(const ScriptStep& step, const std::string& why);
    // The game's top scene key, or "" while the game has no scene.
    static std::string GetTopSceneKey();
    // True when the battle's gun asks for a pull (`gun`, when given: its head in design units).
    static bool GunPoint(eng::Point* gun);
    // After a frame: scene changes, dialogs, Java calls, the progress line.
    void PrintEvents();
    // The engine scene and the game's top scene key when they changed.
    void PrintSceneChanges();
    // Prints each dialog that opens or changes its texts, with its title and text.
    void PrintDialogs();
    // With the in-process server: waits (a bounded time) until the replies of the game's requests in
    // flight are queued, so that a reply lands on the same frame in every run.
    void AwaitServerReplies();
    // Puts a finger down for a tap, long tap or drag (a widget's tap or typing: at the widget's centre);
    // false when the widget is not shown.
    bool BeginGesture(const ScriptStep& step);
    // After a frame: moves or lifts the finger of the running gesture.
    void StepGesture();
    // With --seed or --now: pins the time zone, seeds lrand48 and starts the pinned clock.
    void PinSeedAndClock();
    // With --now: the clock at now + the frames run so far times the fixed frame time.
    void AdvancePinnedClock() const;

    // The finger of a tap, long tap or drag while it is down.
    struct Gesture {
        bool active = false;
        bool drag = false;
        float fromX = 0.0f, fromY = 0.0f, toX = 0.0f, toY = 0.0f;
        int frames = 0;
        int done = 0;
        // Typing: the text field and the text it gets once the finger is up.
        std::string field;
        std::string text;
        bool type = false;
    };

    HostOptions mOptions;
    HostDefaults mDefaults;
    std::vector<ScriptStep> mSteps;
    HostJava mJava;
    std::unique_ptr<devserver::ModuleServer> mDevServer;
    // Server lines posted to the main thread and not printed yet (shared with the server's threads).
    std::shared_ptr<std::atomic<int>> mServerLinesQueued = std::make_shared<std::atomic<int>>(0);
    // The run's own writable directory, removed at the end ("" with --data).
    std::string mTemporaryDataDir;
    // The texts last printed of each listed dialog.
    std::map<const CAppModalUI2*, std::string> mDialogTexts;
    bool mRendererInstalled = false;
    bool mGameLaunched = false;
    bool mDebugMenuOpen = false;
    int mFrame = 0;
    double mGameTime = 0.0;
    int mLastSecond = -1;
    const eng::Scene* mScene = nullptr;
    std::string mSceneKey;
    Gesture mGesture;
};

}  // namespace host
