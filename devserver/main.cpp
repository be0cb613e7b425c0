// The devserver program: the local game and resource server on 127.0.0.1 until SIGINT or SIGTERM.
// Prints the port it listens on as its first line, then one line per request. Bad options and folders
// that are not there exit with 2 and say what was wrong.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "devserver/DevServer.h"

namespace {

constexpr int kMaxPort = 65535;
constexpr int kExitOk = 0;
// The options were accepted but the server did not start.
constexpr int kExitCannotServe = 1;
constexpr int kExitBadUsage = 2;

constexpr const char* kUsage =
    "usage: devserver [--port N] [--content DIR] [--resources DIR]\n"
    "  --port N         port on 127.0.0.1 (0, the default, picks a free one)\n"
    "  --content DIR    seed state and canned replies (default: content/server of the sources)\n"
    "  --resources DIR  files of the resource server (default: none)\n"
    "  --help, -h       this text\n";

// Flushed per line, so that a program reading the output through a pipe sees each request at once.
void PrintRequest(const devserver::RequestRecord& record) {
    std::printf("%s\n", devserver::FormatRequestLine(record).c_str());
    std::fflush(stdout);
}

// Writes to stderr, which leaves stdout to the port and the request lines, and returns the exit
// code so that main can return the call directly.
int BadUsage(const std::string& why) {
    std::fprintf(stderr, "devserver: %s (devserver --help lists the options)\n", why.c_str());
    return kExitBadUsage;
}

}  // namespace

int main(int argc, char** argv) {
    devserver::DevServerOptions options;
    options.contentDir = DEVSERVER_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return kExitOk;
        }
        // The name is checked before the value, so an unknown option at the end is reported as
        // unknown and not as lacking a value.
        if (arg != "--port" && arg != "--content" && arg != "--resources") {
            return BadUsage("unknown option \"" + arg + "\"");
        }
        if (i + 1 >= argc) return BadUsage(arg + " needs a value");
        // The next argument is taken whatever it looks like: "--content --port" names a folder
        // called "--port". When an option is repeated, the last one counts.
        const std::string value = argv[++i];
        if (arg == "--port") {
            char* end = nullptr;
            long port = std::strtol(value.c_str(), &end, 10);
            // "80a" stops at the "a" and is refused. An empty value also ends at the NUL, so it
            // needs its own test. A number too large for long comes back as the largest long and
            // fails the range check.
            if (value.empty() || *end != '\0' || port < 0 || port > kMaxPort) {
                return BadUsage("--port wants a number from 0 to 65535, not \"" + value + "\"");
            }
            options.port = static_cast<int>(port);
        } else if (arg == "--content") {
            options.contentDir = value;
        } else {
            options.resourceDir = value;
        }
    }
    std::error_code failure;
    // The error_code form answers false instead of throwing when the path cannot be examined.
    if (!std::filesystem::is_regular_file(options.contentDir / "state.json", failure)) {
        return BadUsage("no \"state.json\" in \"" + options.contentDir.string() + "\" (--content)");
    }
    if (!options.resourceDir.empty() && !std::filesystem::is_directory(options.resourceDir, failure)) {
        return BadUsage("no folder \"" + options.resourceDir.string() + "\" (--resources)");
    }
    options.onRequest = PrintRequest;
    options.keepRequestLog = false;

    // Block the stop signals before any server thread exists, so that only sigwait receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    devserver::DevServer server(options);
    if (!server.Start()) {
        std::fprintf(stderr, "devserver: cannot serve (the error above says why)\n");
        return kExitCannotServe;
    }
    // With --port 0 the number is known only after Start has succeeded.
    std::printf("%d\n", server.GetPort());
    std::fflush(stdout);

    int received = 0;
    // A stop signal that came during start-up is still pending because it was blocked, so sigwait
    // returns at once. Stop then runs as ordinary code on the main thread and not inside a signal
    // handler.
    sigwait(&stopSignals, &received);
    server.Stop();
    return kExitOk;
}
