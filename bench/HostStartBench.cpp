// Start-up of the desktop host: brivel-host started with the null renderer, run for one frame and ended,
// timed from the spawn to its exit; beside a plain read of the first page of every file it maps and opens
// on the way (the program, its shared libraries, the content it reads): the loader's own file work.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "PairedRows.h"

extern char** environ;

namespace {

constexpr const char* kHostPath = BRIVEL_HOST_PATH;
constexpr const char* kContentDir = BRIVEL_CONTENT_DIR;
// What the start-up scene opens from the content.
constexpr const char* kContentFiles[] = {"logo.png"};
// The loader reads each library's headers from its first page and maps the rest on demand.
constexpr size_t kReadChunk = 4096;

// Runs the host with `extraEnv` added; its output goes to `out` (or nowhere). True when it ran and
// exited 0.
bool RunHost(const std::string& dataDir, const char* extraEnv, int out) {
    std::vector<std::string> args = {kHostPath, "--frames", "1",      "--renderer",
                                     "null",    "--quiet",  "--data", dataDir};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    std::string extra = extraEnv ? extraEnv : "";
    if (!extra.empty()) env.push_back(extra.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out >= 0) {
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, kHostPath, &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The program and the shared libraries the loader maps for it, as the loader itself lists them.
std::vector<std::string> MappedFiles(const std::string& dataDir) {
    std::vector<std::string> files = {kHostPath};
    FILE* listing = std::tmpfile();
    if (!listing) return files;
    RunHost(dataDir, "LD_TRACE_LOADED_OBJECTS=1", fileno(listing));
    std::rewind(listing);
    char line[4096];
    while (std::fgets(line, sizeof(line), listing)) {
        // "\tlibz.so.1 => /lib/x86_64-linux-gnu/libz.so.1 (0x...)" or "\t/lib64/ld-linux-x86-64.so.2 (0x...)"
        std::string text(line);
        size_t arrow = text.find("=> ");
        size_t start = arrow == std::string::npos ? text.find('/') : arrow + 3;
        if (start == std::string::npos || text.compare(start, 1, "/") != 0) continue;
        size_t end = text.find(" (", start);
        files.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    std::fclose(listing);
    for (const char* name : kContentFiles) files.push_back(std::string(kContentDir) + "/" + name);
    return files;
}

size_t ReadAll(const std::vector<std::string>& files, std::vector<char>& buffer) {
    size_t total = 0;
    for (const std::string& path : files) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n > 0) total += static_cast<size_t>(n);
        close(fd);
    }
    return total;
}

void HostStart(benchmark::State& state) {
    char dataTemplate[] = "/tmp/brivel-bench-XXXXXX";
    const char* dataDir = mkdtemp(dataTemplate);
    if (!dataDir) {
        state.SkipWithError("no temporary data directory");
        return;
    }
    const std::vector<std::string> files = MappedFiles(dataDir);
    std::vector<char> buffer(kReadChunk);
    bool failed = false;
    const std::string anchor =
        "a plain read of the first page of the " + std::to_string(files.size()) + " files it maps and opens";
    bench::RunRow(
        state, {7, "host start to first frame and exit, null renderer", anchor.c_str(), "ms", 0.0, "ms", 8.0},
        [&] { return bench::TimeIt([&] { failed |= !RunHost(dataDir, nullptr, -1); }); },
        [&] { return bench::TimeIt([&] { benchmark::DoNotOptimize(ReadAll(files, buffer)); }); });
    state.counters["files"] = static_cast<double>(files.size());
    if (failed) state.SkipWithError("the host failed");
    std::error_code error;
    std::filesystem::remove_all(dataDir, error);
}
BENCH_ROW(HostStart);

}  // namespace
