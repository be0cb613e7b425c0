// brivel-host's run: sets up the Java side, the renderer and the surface, drives the director's frames
// with a fixed frame time, runs the script's steps between frames and prints what happens (engine and
// game scene changes, Java calls, steps). Main thread only; one runner per process at a time.
#pragma once

#include <memory>

#include <string>
#include <vector>

#include "HostJava.h"
#include "HostOptions.h"
#include "InputScript.h"

namespace eng {
class Scene;
}

namespace devserver {
class DevServer;
}

namespace host {

// Exit statuses of the host.
constexpr int kExitOk = 0;
constexpr int kExitStepFailed = 1;
constexpr int kExitBadUsage = 2;

// What the build knows: where it put the stand-in classes and the content, and the writable directory.
struct HostDefaults {
    std::string classPath;
    std::string contentDir;
    std::string dataDir;
    std::string serverContentDir;  // the dev server's seed state and canned replies
};

class HostRunner {
public:
    HostRunner(const HostOptions& options, HostDefaults defaults);
    ~HostRunner();

    // Sets everything up; false with a message on stderr when something cannot start.
    bool Begin(const std::vector<ScriptStep>& steps);
    // Runs the frames and the steps; the exit status.
    int Run();
    // Ends the scene and stops the renderer.
    void End();

    int GetFrame() const { return mFrame; }

private:
    eng::Scene* CreateStandInScene() const;
    bool IsGame() const { return mOptions.scene == "game"; }
    // Points the engine's files at the content and the writable directory; false when they are missing.
    bool SetUpFiles();
    // Starts the in-process dev server and points the game's server settings at it.
    bool StartDevServer();
    // One step that takes no frames; false when it failed (the message is printed).
    bool RunStep(const ScriptStep& step);
    bool Fail(const ScriptStep& step, const std::string& why);
    // The game's top scene key, or "" while the game has no scene.
    static std::string GetTopSceneKey();
    void PrintEvents();
    // Puts a finger down for a tap, long tap or drag (a widget's tap or typing: at the widget's centre);
    // false when the widget is not shown.
    bool BeginGesture(const ScriptStep& step);
    // After a frame: moves or lifts the finger of the running gesture.
    void StepGesture();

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
    std::unique_ptr<devserver::DevServer> mDevServer;
    bool mRendererInstalled = false;
    bool mGameLaunched = false;
    int mFrame = 0;
    double mGameTime = 0.0;
    int mLastSecond = -1;
    const eng::Scene* mScene = nullptr;
    std::string mSceneKey;
    Gesture mGesture;
};

}  // namespace host
