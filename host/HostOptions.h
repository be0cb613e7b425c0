// brivel-host's command line: the options, their defaults and the usage text. Parsing only; main.cpp
// acts on the result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct HostOptions {
    // Frames to run; -1: until the input script ends, or kDefaultFrames without a script.
    int frames = -1;
    // Frames per second of the fixed frame time handed to the director.
    double fps = 60.0;
    // Surface size in pixels, as the Android renderer would report it.
    int width = 1136;
    int height = 640;
    // A Java VM with the stand-in classes (otherwise a recorder answers every Java call with its default).
    bool jvm = false;
    std::string classPath;
    // KEY=VALUE answers of the stand-ins (brivel.standin.KEY system properties) and raw VM options.
    std::vector<std::string> javaSettings;
    std::vector<std::string> jvmOptions;
    // "gles2" (Mesa is always there) or "null" (nothing drawn, no pixels to read back).
    std::string renderer = "gles2";
    std::string scriptPath;
    // Where relative screenshot names are written.
    std::string screenshotDir = ".";
    // What runs: "game" (the library's entry points launch the game), or without the game "empty",
    // "test" (the host's colour blocks) or "showcase" (the renderer's).
    std::string scene = "game";
    // The game's read-only content ("": the content set the build made) and its writable directory ("": a
    // fresh temporary one for the run).
    std::string contentDir;
    std::string dataDir;
    // A screenshot written after the last frame (needs gles2).
    std::string screenshotPath;
    // No per-second progress lines (events are still printed).
    bool quiet = false;
    // Start the local game and resource server in-process and point the game's server addresses at it.
    bool devServer = false;
    // Register the host's request-demo scenes ("host_home", "host_startup_t", ...) for scripts to push.
    bool demoScenes = false;
    // Dots per inch the screen reports (distances the game measures in inches, such as a tap's slack).
    double dpi = 160.0;
    // Open the developer's debug menu over the game once it runs.
    bool debugMenu = false;
    // lrand48's seed, so that the game draws the same numbers in every run; unset: not seeded.
    std::optional<long> seed;
    // Where the game's clock (and the in-process dev server's) starts, in seconds since 1970; it then
    // advances by each frame's fixed time. Unset: the system clock.
    std::optional<int64_t> now;
};

// The time zone a run with --seed or --now is pinned to, as the tests are.
constexpr const char* kPinnedTimeZone = "Asia/Tokyo";

enum class ParseOutcome { Run, Help, Error };

// Frames without a script and without --frames.
constexpr int kDefaultFrames = 600;

// Reads argv into `options`; on Error, `error` says what was wrong.
ParseOutcome ParseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error);
// The --help text, documenting every option and the input script's commands.
std::string HostUsage();

}  // namespace host
