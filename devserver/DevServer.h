// The local game and resource server on 127.0.0.1, started in-process by tests and by the devserver
// program: the game protocol below "/v10000/", the resource files below "/res/", a request log and
// fault injection. Test equipment only; it never binds another address.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/Protocol.h"
#include "devserver/ReplyKey.h"
#include "devserver/WireCodec.h"

namespace devserver {

// A fault that the server answers for a given action in place of its reply.
struct Fault {
    enum class Kind {
        ServerError,    // an enciphered reply whose status header carries `code` and `message`
        HttpStatus,     // HTTP status `code` with a short plain body
        MarkupPage,     // status 200 with an HTML page, as a proxy would answer
        TruncatedBody,  // the enciphered reply cut to `keepBytes` (half when 0)
        Delay,          // the normal reply, sent after `delay`
    };
    Kind kind = Kind::ServerError;
    int code = 0;
    std::string message;
    size_t keepBytes = 0;
    std::chrono::milliseconds delay{0};
    int times = -1;  // requests it applies to; -1 for every one
    // Resource requests only: the file it applies to, by request name (digest) or base name; empty for
    // every file.
    std::string path;

    static Fault ServerError(int code, std::string message = "injected error");
    static Fault HttpStatus(int status);
    static Fault MarkupPage();
    static Fault TruncatedBody(size_t keepBytes = 0);
    static Fault Delay(std::chrono::milliseconds delay);
};

// Fault targets besides the action numbers: every action (not the resource files), and the resource
// files (HTTP status, delay, or the file cut short, as a broken download).
inline constexpr int kAnyAction = -1;
inline constexpr int kResourceRequests = -2;

struct DevServerOptions {
    std::filesystem::path contentDir;   // "state.json" and "replies/"; content/server of the sources
    std::filesystem::path resourceDir;  // files of the resource server; empty for none
    int port = 0;                       // 0 for a free port
    ReplyKeyConstants replyKey = kDefaultReplyKeyConstants;
    const WireCodec* codec = nullptr;                     // null for the game's own coding
    size_t maxRequestBytes = 256 * 1024;                  // bigger bodies are refused with 413
    std::function<uint32_t()> clock;                      // seconds since 1970; empty for the system clock
    std::function<void(const RequestRecord&)> onRequest;  // called once per request, on a server thread
    bool keepRequestLog = true;                           // off for a long run: the log keeps every request
    // The switch to a newer resource set: above 0, the resource version every "ver" block announces in
    // place of the seed's "resourceVersion" (a device that saved less downloads up to it).
    int announcedResourceVersion = 0;
};

class DevServer {
public:
    explicit DevServer(DevServerOptions options);
    ~DevServer();  // stops the server
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Loads the content and starts serving; false with a logged error when either fails.
    bool Start();
    // Stops serving and waits for the server thread; delayed replies are cut short. Safe to repeat.
    void Stop();
    bool IsRunning() const;

    // The port listened on (0 before Start).
    int GetPort() const;
    // "http://127.0.0.1:<port>/": the base the game client joins "v10000/<path>" to.
    std::string GetBaseUrl() const;
    // "http://127.0.0.1:<port>/res/": the base of the resource files.
    std::string GetResourceBaseUrl() const;
    // The reply key text (a secret of the protocol: never log it).
    std::string GetReplyKey() const;

    // Every request since the start or the last clear, oldest first.
    std::vector<RequestRecord> GetRequestLog() const;
    void ClearRequestLog();

    // Answers `action` (or kAnyAction) with `fault` from the next request on; the newest fault for an
    // action wins, an action's own fault before kAnyAction's.
    void InjectFault(int action, Fault fault);
    void ClearFaults();

    // Runs `visit` on the game state under the server's lock (tests set or read players with it).
    void WithState(const std::function<void(GameState&)>& visit);

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

// One log line for a request: status, action, path, the decoded JSON members (no form values:
// "contents" and "uid" identify the player; the transfer ID "uid" and code "cd" of actions 31 and 32
// print as "***"), then what the reply's status header said or why it was
// refused. Bytes from the request that are not valid UTF-8, control bytes and backslashes are written
// as \xNN escapes (\\ for a backslash), so the line stays one line of text.
std::string FormatRequestLine(const RequestRecord& record);

// `text` with every byte that is not part of printable ASCII or a valid UTF-8 character escaped.
std::string EscapeLogText(std::string_view text);

}  // namespace devserver
