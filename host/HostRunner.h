// brivel-host's run: sets up the Java side, the renderer and the surface, drives the director's frames
// with a fixed frame time, runs the script's steps between frames and prints what happens (engine and
// game scene changes, Java calls, steps). Main thread only; one runner per process at a time.
#pragma once

#include <string>
#include <vector>

#include "HostJava.h"
#include "HostOptions.h"
#include "InputScript.h"

namespace eng {
class Scene;
}

namespace host {

// Exit statuses of the host.
constexpr int kExitOk = 0;
constexpr int kExitStepFailed = 1;
constexpr int kExitBadUsage = 2;

class HostRunner {
public:
    // `builtInClassPath`: where the build put the stand-in classes.
    HostRunner(const HostOptions& options, std::string builtInClassPath);

    // Sets everything up; false with a message on stderr when something cannot start.
    bool Begin(const std::vector<ScriptStep>& steps);
    // Runs the frames and the steps; the exit status.
    int Run();
    // Ends the scene and stops the renderer.
    void End();

    int GetFrame() const { return mFrame; }

private:
    eng::Scene* CreateFirstScene() const;
    // One step that takes no frames; false when it failed (the message is printed).
    bool RunStep(const ScriptStep& step);
    bool Fail(const ScriptStep& step, const std::string& why);
    // The game's top scene key, or "" while the game has no scene.
    static std::string GetTopSceneKey();
    void PrintEvents();

    HostOptions mOptions;
    std::string mBuiltInClassPath;
    std::vector<ScriptStep> mSteps;
    HostJava mJava;
    bool mRendererInstalled = false;
    int mFrame = 0;
    double mGameTime = 0.0;
    int mLastSecond = -1;
    const eng::Scene* mScene = nullptr;
    std::string mSceneKey;
};

}  // namespace host
