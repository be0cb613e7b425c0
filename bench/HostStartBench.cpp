// Start-up of the desktop host: brivel-host started, run for one frame and ended, timed from the spawn to
// its exit, with the null renderer and with gles2; beside an empty program linked to the same libraries
// (for gles2, one that also makes the same EGL context): what the loader, the libraries and the driver
// cost before any code of ours runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PairedRows.h"

extern char** environ;

namespace {

constexpr const char* kHostPath = BRIVEL_HOST_PATH;
constexpr const char* kEmptyPath = BRIVEL_EMPTY_PATH;

// Runs `args` (the program first) with its output nowhere; true when it ran and exited 0.
bool Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void StartRow(benchmark::State& state, const char* renderer, int order, const char* goalKind, double goal) {
    char dataTemplate[] = "/tmp/brivel-bench-XXXXXX";
    const char* dataDir = mkdtemp(dataTemplate);
    if (!dataDir) {
        state.SkipWithError("no temporary data directory");
        return;
    }
    const bool gles2 = std::string(renderer) == "gles2";
    const std::string measure = std::string("host start to first frame and exit, ") + renderer + " renderer";
    const char* anchor = gles2 ? "an empty program linked to the same libraries, making the same EGL context"
                               : "an empty program linked to the same libraries";
    std::vector<std::string> host = {kHostPath, "--frames", "1",      "--renderer",
                                     renderer,  "--quiet",  "--data", dataDir};
    std::vector<std::string> empty = {kEmptyPath};
    if (gles2) empty.push_back("--gles2");
    bool failed = false;
    bench::RunRow(
        state, {order, measure.c_str(), anchor, "ms", 0.0, goalKind, goal},
        [&] { return bench::WallTimeIt([&] { failed |= !Run(host); }); },
        [&] { return bench::WallTimeIt([&] { failed |= !Run(empty); }); });
    if (failed) state.SkipWithError("the host or the empty program failed");
    std::error_code error;
    std::filesystem::remove_all(dataDir, error);
}

// The null start's goal (first frame within 8 ms); the gles2 start has no goal of its own and is shown
// against the driver's start-up: within twice the empty program's.
constexpr double kNullStartGoalMs = 8.0;
constexpr double kGles2StartGoalRatio = 2.0;

void HostStart(benchmark::State& state) {
    StartRow(state, "null", 11, "ms", kNullStartGoalMs);
}
BENCH_ROW(HostStart);

void HostStartGles2(benchmark::State& state) {
    StartRow(state, "gles2", 12, "ratio", kGles2StartGoalRatio);
}
BENCH_ROW(HostStartGles2);

}  // namespace
