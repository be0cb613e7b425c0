// The devserver program: the local game and resource server on 127.0.0.1 until SIGINT or SIGTERM.
// Prints the port it listens on as its first line, then one line per request.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "devserver/DevServer.h"

namespace {

constexpr int kMaxPort = 65535;

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: devserver [--port N] [--content DIR] [--resources DIR]\n"
                 "  --port N         port on 127.0.0.1 (0, the default, picks a free one)\n"
                 "  --content DIR    seed state and canned replies (default: content/server)\n"
                 "  --resources DIR  files of the resource server (default: none)\n");
}

// One line per request: status, action, path, then the decoded JSON members (no form values: "contents"
// and "uid" identify the player).
void PrintRequest(const devserver::RequestRecord& record) {
    std::string line =
        std::to_string(record.httpStatus) + " action=" + std::to_string(record.action) + " " + record.path;
    for (const auto& member : record.json) line += " " + member.first + "=" + member.second;
    if (!record.error.empty()) line += " refused: " + record.error;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    devserver::DevServerOptions options;
    options.contentDir = "content/server";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            char* end = nullptr;
            long port = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || port < 0 || port > kMaxPort) {
                PrintUsage();
                return 2;
            }
            options.port = static_cast<int>(port);
        } else if (arg == "--content" && hasValue) {
            options.contentDir = argv[++i];
        } else if (arg == "--resources" && hasValue) {
            options.resourceDir = argv[++i];
        } else {
            PrintUsage();
            return 2;
        }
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
    if (!server.Start()) return 1;
    std::printf("%d\n", server.GetPort());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
}
