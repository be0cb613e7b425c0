// The way into the game, end to end: brivel-host spawned against its in-process loopback dev server as
// the seed player on a fresh install, from library load through the boot logo, the title, the terms,
// the server start-up and the download of the built-in resource set to home (the notice list on top),
// then ended. Reports the wall time of the whole run and the child's peak resident memory, with the null
// renderer and with gles2. No anchor: the figures are for the note, not the bench table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kHostPath = BRIVEL_HOST_PATH;
// The null renderer runs frames back to back, so the download's worker needs many frames to finish.
constexpr const char* kRoadToHome =
    "wait-scene titlelogo 1200\n"
    "tap 568 320\n"
    "wait-scene menufirstpolicy 120\n"
    "wait 30\n"
    "tap-widget button_1\n"
    "wait-scene menuetcnoticescene 60000\n";
constexpr double kKiBPerMiB = 1024.0;

struct tRun {
    bool ok = false;
    double seconds = 0.0;
    double peakMiB = 0.0;
};

tRun RunHost(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    tRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / kKiBPerMiB;  // ru_maxrss is in KiB
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

void RoadToHome(benchmark::State& state, const char* renderer) {
    char dirTemplate[] = "/tmp/brivel-bench-road-XXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    if (!dir) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::filesystem::path folder(dir);
    const std::string script = (folder / "road-to-home.txt").string();
    std::ofstream(script) << kRoadToHome;
    double peak = 0.0;
    for (auto _ : state) {
        // Each run starts from a fresh install: no save file, no resources.
        const std::filesystem::path data = folder / "data";
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        const tRun run =
            RunHost({kHostPath, "--devserver", "--jvm", "--java-set", "getDeviceID=devserver-device-0001",
                     "--renderer", renderer, "--quiet", "--data", data.string(), "--script", script});
        if (!run.ok) {
            state.SkipWithError("the host did not reach home");
            break;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMiB);
    }
    state.counters["peak_rss_MiB"] = peak;
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

void TitleRoadToHomeNull(benchmark::State& state) {
    RoadToHome(state, "null");
}
BENCHMARK(TitleRoadToHomeNull)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void TitleRoadToHomeGles2(benchmark::State& state) {
    RoadToHome(state, "gles2");
}
BENCHMARK(TitleRoadToHomeGles2)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
