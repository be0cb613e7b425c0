// brivel-host: stands in for the Android activity and its renderer. It sets up the Java side (a VM with
// the stand-ins, or a recorder), the renderer and the surface, calls the game's entry points as the Java
// side would, drives the director's frames with a fixed frame time, runs an input script and prints what
// happens. It never plays the game's part.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostOptions.h"
#include "HostRunner.h"
#include "InputScript.h"
#include "engine/base/Sanitizers.h"

namespace {

// The Java VM handles SIGSEGV itself and keeps its memory to the end; AddressSanitizer must let it.
constexpr const char* kJvmSanitizerOptions = "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";

#ifdef BRIVEL_ASAN
constexpr bool kAddressSanitizer = true;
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

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    host::HostOptions options;
    std::string error;
    switch (host::ParseHostOptions(argc, argv, options, error)) {
        case host::ParseOutcome::Help:
            fputs(host::HostUsage().c_str(), stdout);
            return host::kExitOk;
        case host::ParseOutcome::Error:
            fprintf(stderr, "brivel-host: %s (brivel-host --help lists the options)\n", error.c_str());
            return host::kExitBadUsage;
        case host::ParseOutcome::Run:
            break;
    }
    std::vector<host::ScriptStep> steps;
    if (!options.scriptPath.empty()) {
        std::string source;
        if (!ReadFile(options.scriptPath, source)) {
            fprintf(stderr, "brivel-host: cannot read the script %s\n", options.scriptPath.c_str());
            return host::kExitBadUsage;
        }
        if (!host::ParseInputScript(source, steps, error) || !host::CheckScriptNeeds(steps, options, error)) {
            fprintf(stderr, "brivel-host: %s: %s\n", options.scriptPath.c_str(), error.c_str());
            return host::kExitBadUsage;
        }
    }
    if (options.jvm) RestartForTheJvmIfNeeded(argv);

    host::HostRunner runner(options,
                            {BRIVEL_STANDIN_CLASSPATH, BRIVEL_CONTENT_DIR, BRIVEL_SERVER_CONTENT_DIR,
                             BRIVEL_RESOURCE_DIR, BRIVEL_RESOURCE_SOURCE_DIR, BRIVEL_DEVSERVER_MODULE});
    if (!runner.Begin(steps)) {
        runner.End();
        return host::kExitBadUsage;
    }
    int status = runner.Run();
    runner.End();
    return status;
}
