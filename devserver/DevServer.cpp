#include "devserver/DevServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "devserver/ActionTable.h"
#include "devserver/ResourceFiles.h"
#include "engine/base/Log.h"

namespace devserver {

namespace {

constexpr const char* kTag = "devserver";
constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kResourcePrefix = "res/";
constexpr const char* kMarkupPage =
    "<html><head><title>502 Bad Gateway</title></head><body>bad gateway</body></html>";
// How long Start waits for the listening thread to take connections.
constexpr std::chrono::seconds kStartTimeout{5};
constexpr std::chrono::milliseconds kStartPoll{1};
// One request per connection: an idle kept-alive connection would hold Stop for the library's keep-alive
// time-out, and the game sends one request at a time anyway.
constexpr size_t kRequestsPerConnection = 1;
// Connection workers: enough that 64 clients stalled mid-request still leave workers for good requests
// (the library's default is about one per core, so a handful of stalled clients held every one).
constexpr size_t kWorkerThreads = 96;
// How long a connection may stall between bytes before its worker drops it. The game posts a request
// in one go, so a second is generous; it bounds how long a stalled client holds a worker.
constexpr time_t kReadTimeoutSeconds = 1;
// Connections the kernel queues for the accept thread. The library's own 5 drops the handshakes of a
// burst beyond it (64 stalled clients, then a good one), which the clients retry only a second later.
constexpr int kListenBacklog = 128;

// Longest a request may take to arrive whole, however steadily it trickles in (the read time-out above
// only bounds a silence): a client sending a byte every half second would otherwise hold its worker
// for as long as it likes. The game posts a request in one go.
constexpr std::chrono::seconds kRequestDeadline{2};
// How often the connections are looked at for the deadline.
constexpr std::chrono::milliseconds kDeadlinePoll{100};
// How often Stop cuts the connections still reading while the server thread winds down.
constexpr std::chrono::milliseconds kStopPoll{5};
constexpr const char* kOpenFiles = "/proc/self/fd";

// Set by a handler that logs its request itself; the HTTP layer's own answers (no such path, a malformed
// request, a body over the limit) are logged when they go out. One request at a time per thread.
thread_local bool tLoggedByHandler = false;

uint32_t SystemClock() {
    return static_cast<uint32_t>(std::time(nullptr));
}

// The HTTP server with its listening queue widened after bind (listening again on a listening socket
// only changes its backlog).
class LoopbackServer : public httplib::Server {
public:
    bool WidenBacklog(int backlog) { return ::listen(svr_sock_, backlog) == 0; }
};

// Calls `visit` with the descriptor and socket inode of every connection accepted on loopback `port`.
template <class Visit>
void ForEachConnection(int port, Visit visit) {
    std::error_code failure;
    for (std::filesystem::directory_iterator entry(kOpenFiles, failure), end; !failure && entry != end;
         entry.increment(failure)) {
        const std::string name = entry->path().filename().string();
        char* rest = nullptr;
        long fd = std::strtol(name.c_str(), &rest, 10);
        if (name.empty() || *rest != '\0') continue;
        struct stat info {};
        if (fstat(static_cast<int>(fd), &info) != 0 || !S_ISSOCK(info.st_mode)) continue;
        sockaddr_in local{};
        socklen_t length = sizeof(local);
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
            local.sin_family != AF_INET || ntohs(local.sin_port) != port) {
            continue;
        }
        int listening = 0;
        socklen_t size = sizeof(listening);
        if (getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 ||
            listening) {
            continue;
        }
        visit(static_cast<int>(fd), info.st_ino);
    }
}

// Shuts the reading side of every connection accepted on loopback `port`: one that sent half a request
// would otherwise hold its worker, and so Stop, until the read time-out. Replies being written go on.
void CutReadingConnections(int port) {
    ForEachConnection(port, [](int fd, ino_t) { shutdown(fd, SHUT_RD); });
}

// Cuts the reading side of the connections on `port` first seen longer than the request deadline ago:
// one connection carries one request, so by then it has arrived whole or never will. `firstSeen` keeps
// each connection's first sight by socket inode between calls.
void CutOverdueConnections(int port, std::map<ino_t, std::chrono::steady_clock::time_point>* firstSeen) {
    const auto now = std::chrono::steady_clock::now();
    std::map<ino_t, std::chrono::steady_clock::time_point> seen;
    ForEachConnection(port, [&](int fd, ino_t inode) {
        auto known = firstSeen->find(inode);
        const auto since = known != firstSeen->end() ? known->second : now;
        seen[inode] = since;
        if (now - since >= kRequestDeadline) shutdown(fd, SHUT_RD);
    });
    *firstSeen = std::move(seen);
}

// Why the HTTP layer answered a request no handler saw.
std::string UnservedReason(int status, size_t maxRequestBytes) {
    switch (status) {
        case 404:
            return "no such path";
        case 413:
            return "body over " + std::to_string(maxRequestBytes) + " bytes";
        case 400:
            return "malformed HTTP request";
        default:
            return "refused by the HTTP layer";
    }
}

}  // namespace

Fault Fault::ServerError(int code, std::string message) {
    Fault fault;
    fault.kind = Kind::ServerError;
    fault.code = code;
    fault.message = std::move(message);
    return fault;
}

Fault Fault::HttpStatus(int status) {
    Fault fault;
    fault.kind = Kind::HttpStatus;
    fault.code = status;
    return fault;
}

Fault Fault::MarkupPage() {
    Fault fault;
    fault.kind = Kind::MarkupPage;
    return fault;
}

Fault Fault::TruncatedBody(size_t keepBytes) {
    Fault fault;
    fault.kind = Kind::TruncatedBody;
    fault.keepBytes = keepBytes;
    return fault;
}

Fault Fault::Delay(std::chrono::milliseconds delay) {
    Fault fault;
    fault.kind = Kind::Delay;
    fault.delay = delay;
    return fault;
}

struct DevServer::Impl {
    DevServerOptions options;
    const WireCodec& codec;
    std::string replyKey;

    std::mutex stateMutex;  // the game state and the protocol over it
    GameState state;
    CannedReplies canned;
    std::unique_ptr<Protocol> protocol;
    std::unique_ptr<ResourceFiles> resources;

    mutable std::mutex logMutex;
    std::vector<RequestRecord> log;

    std::mutex faultMutex;
    std::vector<std::pair<int, Fault>> faults;

    std::mutex stopMutex;
    std::condition_variable stopSignal;
    bool stopping = false;

    LoopbackServer server;
    std::thread thread;
    std::thread watchdog;  // holds requests to their deadline
    std::atomic<bool> listenEnded{false};
    int port = 0;

    explicit Impl(DevServerOptions from)
        : options(std::move(from)),
          codec(options.codec ? *options.codec : GameWireCodec()),
          replyKey(MakeReplyKey(options.replyKey)) {
        if (!options.clock) options.clock = SystemClock;
    }

    // The fault for `action`, counted as used; nullopt when none applies. Resource requests take only
    // their own faults, those for the file `resource` names (digest or base name) or for every file.
    std::optional<Fault> TakeFault(int action, const std::string& resource = {}) {
        std::lock_guard<std::mutex> lock(faultMutex);
        auto pick = faults.end();
        for (auto it = faults.begin(); it != faults.end(); ++it) {
            const std::string& path = it->second.path;
            const bool forFile = path.empty() || path == resource || codec.Md5Hex(path) == resource;
            if (it->first == action && action != kAnyAction && forFile) pick = it;
        }
        if (pick == faults.end() && action != kResourceRequests) {
            for (auto it = faults.begin(); it != faults.end(); ++it) {
                if (it->first == kAnyAction) pick = it;
            }
        }
        if (pick == faults.end()) return std::nullopt;
        Fault fault = pick->second;
        if (pick->second.times > 0 && --pick->second.times == 0) faults.erase(pick);
        return fault;
    }

    // Sleeps for `delay` unless the server stops first.
    void Wait(std::chrono::milliseconds delay) {
        std::unique_lock<std::mutex> lock(stopMutex);
        stopSignal.wait_for(lock, delay, [this] { return stopping; });
    }

    // A request the HTTP layer answered by itself, logged as the handlers log theirs.
    void RecordUnserved(const httplib::Request& request, const httplib::Response& response) {
        if (tLoggedByHandler) {
            tLoggedByHandler = false;
            return;
        }
        RequestRecord record;
        record.path = request.target.empty() ? request.path : request.target;
        record.httpStatus = response.status;
        record.error = UnservedReason(response.status, options.maxRequestBytes);
        Record(std::move(record));
    }

    void Record(RequestRecord record) {
        if (options.onRequest) options.onRequest(record);
        if (!options.keepRequestLog) return;
        std::lock_guard<std::mutex> lock(logMutex);
        log.push_back(std::move(record));
    }

    // `body` is the request's form, read by the route (the library's own form reading stops at 8 KiB).
    void ServeAction(const httplib::Request& request, const std::string& body, httplib::Response& response) {
        RequestRecord record;
        record.path = request.target;
        std::string actionPath = request.matches[1];
        std::string plain;
        std::optional<Fault> fault;
        {
            std::lock_guard<std::mutex> lock(stateMutex);
            std::optional<ActionRequest> decoded =
                protocol->Decode(actionPath, body, options.clock(), record, plain);
            fault = TakeFault(record.action);
            // A server that answers an error, a status or a proxy page did not do the work; one whose
            // reply is late or cut short did.
            bool served =
                !fault || fault->kind == Fault::Kind::Delay || fault->kind == Fault::Kind::TruncatedBody;
            if (decoded && served) plain = protocol->Route(*decoded, record);
        }
        response.status = 200;
        if (fault && fault->kind == Fault::Kind::HttpStatus) {
            response.status = fault->code;
            response.set_content("injected status", "text/plain");
        } else if (fault && fault->kind == Fault::Kind::MarkupPage) {
            response.set_content(kMarkupPage, "text/html");
        } else {
            if (fault && fault->kind == Fault::Kind::ServerError) {
                plain = Reply::Error(fault->code, fault->message).ToText();
            }
            ReadStatusHeader(plain, record.dataStatus, record.errorCode, record.errorMessage);
            if (fault && fault->kind == Fault::Kind::Delay) Wait(fault->delay);
            std::string sealed = codec.Seal(replyKey, plain);
            if (fault && fault->kind == Fault::Kind::TruncatedBody) {
                size_t keep = fault->keepBytes ? fault->keepBytes : sealed.size() / 2;
                sealed.resize(std::min(keep, sealed.size()));
            }
            response.set_content(sealed, "text/plain");
        }
        record.httpStatus = response.status;
        Record(std::move(record));
        tLoggedByHandler = true;
    }

    void ServeResource(const httplib::Request& request, httplib::Response& response) {
        RequestRecord record;
        record.path = request.target;
        const std::string name = request.matches[1];
        std::optional<std::string> bytes = resources ? resources->Read(name) : std::nullopt;
        std::optional<Fault> fault = TakeFault(kResourceRequests, name);
        if (fault && fault->kind == Fault::Kind::HttpStatus) {
            response.status = fault->code;
        } else if (fault && fault->kind == Fault::Kind::Delay) {
            Wait(fault->delay);
        } else if (fault && fault->kind == Fault::Kind::TruncatedBody && bytes) {
            bytes->resize(std::min(fault->keepBytes ? fault->keepBytes : bytes->size() / 2, bytes->size()));
        }
        if (response.status == -1 || response.status == 200) {
            if (bytes) {
                response.status = 200;
                response.set_content(*bytes, "application/octet-stream");
                record.accepted = true;
            } else {
                response.status = 404;
                record.error = "no such resource file";
            }
        }
        record.httpStatus = response.status;
        Record(std::move(record));
        tLoggedByHandler = true;
    }
};

DevServer::DevServer(DevServerOptions options) : mImpl(std::make_unique<Impl>(std::move(options))) {}

DevServer::~DevServer() {
    Stop();
}

bool DevServer::Start() {
    Impl& impl = *mImpl;
    if (impl.thread.joinable()) return true;
    if (!impl.state.Load(impl.options.contentDir)) return false;
    if (impl.options.announcedResourceVersion > 0)
        impl.state.SetResourceVersion(impl.options.announcedResourceVersion);
    if (!impl.canned.Load(impl.options.contentDir / "replies")) return false;
    impl.protocol = std::make_unique<Protocol>(impl.codec, impl.replyKey, impl.state, impl.canned);
    if (!impl.options.resourceDir.empty()) {
        impl.resources = std::make_unique<ResourceFiles>(impl.codec, impl.options.resourceDir);
    }

    impl.server.set_logger([&impl](const httplib::Request& request, const httplib::Response& response) {
        impl.RecordUnserved(request, response);
    });
    impl.server.set_payload_max_length(impl.options.maxRequestBytes);
    impl.server.set_keep_alive_max_count(kRequestsPerConnection);
    impl.server.set_read_timeout(kReadTimeoutSeconds);
    // The library owns and deletes the queue it is handed.
    impl.server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    // The body is read here, up to maxRequestBytes: the library's form reading would refuse forms over
    // 8 KiB, and a deck upload of a full card box is bigger.
    impl.server.Post(std::string("/") + std::string(kVersionPath) + "(.+)",
                     [&impl](const httplib::Request& request, httplib::Response& response,
                             const httplib::ContentReader& reader) {
                         std::string body;
                         bool over = false;
                         bool read = reader([&](const char* data, size_t length) {
                             over = body.size() + length > impl.options.maxRequestBytes;
                             if (!over) body.append(data, length);
                             return !over;
                         });
                         if (!read) {
                             // The library answers its own read failures (400, 413 by length).
                             if (over) response.status = 413;
                             return;
                         }
                         impl.ServeAction(request, body, response);
                     });
    impl.server.Get(std::string("/") + kResourcePrefix + "([^/]+)",
                    [&impl](const httplib::Request& request, httplib::Response& response) {
                        impl.ServeResource(request, response);
                    });

    if (impl.options.port == 0) {
        impl.port = impl.server.bind_to_any_port(kLoopback);
    } else {
        impl.port = impl.server.bind_to_port(kLoopback, impl.options.port) ? impl.options.port : -1;
    }
    if (impl.port <= 0) {
        eng::LogTagged(eng::LogLevel::Error, kTag, "cannot listen on %s port %d", kLoopback,
                       impl.options.port);
        impl.port = 0;
        return false;
    }
    if (!impl.server.WidenBacklog(kListenBacklog)) {
        eng::LogTagged(eng::LogLevel::Warning, kTag, "the listening queue keeps the library's length");
    }
    {
        std::lock_guard<std::mutex> lock(impl.stopMutex);
        impl.stopping = false;
    }
    impl.listenEnded = false;
    impl.thread = std::thread([&impl] {
        impl.server.listen_after_bind();
        impl.listenEnded = true;
    });
    impl.watchdog = std::thread([&impl] {
        std::map<ino_t, std::chrono::steady_clock::time_point> firstSeen;
        std::unique_lock<std::mutex> lock(impl.stopMutex);
        while (!impl.stopSignal.wait_for(lock, kDeadlinePoll, [&impl] { return impl.stopping; })) {
            lock.unlock();
            CutOverdueConnections(impl.port, &firstSeen);
            lock.lock();
        }
    });
    // stop() before the accept loop runs would be lost, so Start returns only once it runs.
    auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!impl.server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kStartPoll);
    }
    if (!impl.server.is_running()) {
        eng::LogTagged(eng::LogLevel::Error, kTag, "the server thread did not start");
        Stop();
        return false;
    }
    return true;
}

void DevServer::Stop() {
    Impl& impl = *mImpl;
    {
        std::lock_guard<std::mutex> lock(impl.stopMutex);
        impl.stopping = true;
    }
    impl.stopSignal.notify_all();
    impl.server.stop();
    if (impl.watchdog.joinable()) impl.watchdog.join();
    if (!impl.thread.joinable()) return;
    // The server thread ends once every worker has; a connection accepted late is cut on a later pass.
    while (!impl.listenEnded) {
        CutReadingConnections(impl.port);
        std::this_thread::sleep_for(kStopPoll);
    }
    impl.thread.join();
}

bool DevServer::IsRunning() const {
    return mImpl->server.is_running();
}

int DevServer::GetPort() const {
    return mImpl->port;
}

std::string DevServer::GetBaseUrl() const {
    return std::string("http://") + kLoopback + ":" + std::to_string(mImpl->port) + "/";
}

std::string DevServer::GetResourceBaseUrl() const {
    return GetBaseUrl() + kResourcePrefix;
}

std::string DevServer::GetReplyKey() const {
    return mImpl->replyKey;
}

std::vector<RequestRecord> DevServer::GetRequestLog() const {
    std::lock_guard<std::mutex> lock(mImpl->logMutex);
    return mImpl->log;
}

void DevServer::ClearRequestLog() {
    std::lock_guard<std::mutex> lock(mImpl->logMutex);
    mImpl->log.clear();
}

void DevServer::InjectFault(int action, Fault fault) {
    std::lock_guard<std::mutex> lock(mImpl->faultMutex);
    mImpl->faults.emplace_back(action, std::move(fault));
}

void DevServer::ClearFaults() {
    std::lock_guard<std::mutex> lock(mImpl->faultMutex);
    mImpl->faults.clear();
}

void DevServer::WithState(const std::function<void(GameState&)>& visit) {
    std::lock_guard<std::mutex> lock(mImpl->stateMutex);
    visit(mImpl->state);
}

namespace {

// Length of the valid UTF-8 character starting `text`, 0 when it does not start one (overlong forms,
// surrogates and code points past U+10FFFF are not valid).
size_t Utf8CharLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned min = 0;
    unsigned code = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, min = 0x80, code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, min = 0x800, code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, min = 0x10000, code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0u) != 0x80u) return 0;
        code = code << 6 | (byte(i) & 0x3fu);
    }
    if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

}  // namespace

std::string EscapeLogText(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
            ++i;
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
            ++i;
        } else if (const size_t length = c >= 0x80 ? Utf8CharLength(text.substr(i)) : 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0x0fu];
            ++i;
        }
    }
    return out;
}

namespace {

// The account transfer's check and transfer (actions 32 and 31) carry the account's ID and its transfer
// code: secrets that a printed line never shows.
bool IsTransferSecret(const RequestRecord& record, const std::string& member) {
    constexpr int kEntryTransferCode = 31;
    constexpr int kPreEntryCode = 32;
    return (record.action == kEntryTransferCode || record.action == kPreEntryCode) &&
           (member == "uid" || member == "cd");
}

constexpr const char* kMasked = "***";

}  // namespace

std::string FormatRequestLine(const RequestRecord& record) {
    std::string line = std::to_string(record.httpStatus) + " action=" + std::to_string(record.action) + " " +
                       (record.path.empty() ? std::string("(no path)") : EscapeLogText(record.path));
    for (const auto& member : record.json) {
        line += " " + EscapeLogText(member.first) + "=" +
                (IsTransferSecret(record, member.first) ? kMasked : EscapeLogText(member.second));
    }
    if (!record.dataStatus.empty()) {
        line += " -> dataStatus=" + EscapeLogText(record.dataStatus);
        if (record.errorCode != 0) line += " errorCode=" + std::to_string(record.errorCode);
        if (!record.errorMessage.empty()) line += " \"" + EscapeLogText(record.errorMessage) + "\"";
    }
    if (!record.error.empty() && record.error != record.errorMessage)
        line += " refused: " + EscapeLogText(record.error);
    return line;
}

}  // namespace devserver
