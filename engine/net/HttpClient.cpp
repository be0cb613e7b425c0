/*
 * Sends HTTP requests through a lazily opened libcurl on one worker thread and hands each outcome
 * back on the main thread. A request is copied into a Transfer on the main thread and queued under
 * a mutex; the worker moves it to its running list, drives it with curl's multi interface and
 * turns the end into a Result. That Result is posted to the main-thread queue, where the target's
 * selector is called. The mutex guards just the queue: the running list and the socket list belong
 * to the worker until it is joined. Reference counts change on the main thread alone, so the
 * worker carries request pointers without using them.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

namespace eng {
namespace {

// The client's hold on a request while its delivery waits in the main-thread queue: a delivery that is
// dropped unrun (the queue torn down with the program) still lets the request go.
class RequestHold {
public:
    // Takes over a reference the caller already has; it does not retain. The destructor therefore
    // balances the retain made in send().
    explicit RequestHold(HttpRequest* request) : mRequest(request) {}
    ~RequestHold() {
        if (mRequest) mRequest->release();
    }
    RequestHold(const RequestHold&) = delete;
    RequestHold& operator=(const RequestHold&) = delete;
    // Hands the reference to the caller, here deliver(), which releases it. The hold is left
    // empty, so its destructor does not release a second time.
    HttpRequest* take() { return std::exchange(mRequest, nullptr); }

private:
    HttpRequest* mRequest;
};

// The callback reaches curl through a variadic setopt call, where a wrong parameter type would
// compile without complaint and misread the arguments at run time.
static_assert(std::is_same_v<curl_off_t, int64_t>, "the progress callback's declaration assumes this");

// The worker wakes at least this often even without network activity or a wake-up call.
constexpr int kPollMilliseconds = 100;
// A URL with another scheme, such as file, makes curl fail the transfer instead of reading it.
constexpr const char* kAllowedProtocols = "http,https";
constexpr const char* kFormContentType = "Content-Type: application/x-www-form-urlencoded";
// curl would otherwise wait for a "100 Continue" before sending larger bodies.
constexpr const char* kNoExpectHeader = "Expect:";
// A body streamed to a file grows beside it under this suffix until it is whole.
constexpr const char* kPartSuffix = ".part";
// Downloaded files are the game's own data: only this user may read them.
constexpr mode_t kResponseFileMode = 0600;

using Clock = std::chrono::steady_clock;

// libcurl, found by the build. It and the thirty-odd libraries it needs are opened with the first
// request rather than mapped and relocated at every program start.
constexpr const char* kCurlLibrary = BRIVEL_CURL_LIBRARY;
constexpr const char* kCurlMissing = "libcurl is not available";

// The libcurl entry points the client uses. Until the library is opened (or when it cannot be), they
// are stand-ins that make nothing and fail every request, so callers need no extra checks.
struct CurlApi {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_wakeup) multi_wakeup;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_strerror) multi_strerror;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
};

// Needs the same variadic signature as the real function to fit the table; the extra arguments are
// ignored.
CURLcode MissingSetopt(CURL*, CURLoption, ...) {
    return CURLE_FAILED_INIT;
}
CURLcode MissingGetinfo(CURL*, CURLINFO, ...) {
    return CURLE_FAILED_INIT;
}

// The null from multi_init is what sends requests down the failure path: startTransfers() sees no
// multi handle, makes no easy handle and finishes each queued request with CURLE_FAILED_INIT, so
// callers still get their callback.
const CurlApi kMissingCurl = {
    [](long) { return CURLE_FAILED_INIT; },
    []() -> CURL* { return nullptr; },
    [](CURL*) {},
    &MissingSetopt,
    &MissingGetinfo,
    [](CURLcode) { return kCurlMissing; },
    []() -> CURLM* { return nullptr; },
    [](CURLM*) { return CURLM_BAD_HANDLE; },
    [](CURLM*, CURL*) { return CURLM_BAD_HANDLE; },
    [](CURLM*, CURL*) { return CURLM_BAD_HANDLE; },
    [](CURLM*, int*) { return CURLM_BAD_HANDLE; },
    [](CURLM*, curl_waitfd[], unsigned int, int, int*) { return CURLM_BAD_HANDLE; },
    [](CURLM*) { return CURLM_BAD_HANDLE; },
    [](CURLM*, int*) -> CURLMsg* { return nullptr; },
    [](CURLMcode) { return kCurlMissing; },
    [](curl_slist*, const char*) -> curl_slist* { return nullptr; },
    [](curl_slist*) {},
};

// Changed once at most, by OpenCurl() before the worker thread is created. Starting the thread
// publishes the new value, so the worker can read it without a lock.
const CurlApi* gCurl = &kMissingCurl;

const CurlApi& Curl() {
    return *gCurl;
}

// Opens libcurl and initialises it, once (on the main thread, before any worker runs); false when it
// cannot be had, with a logged error, and requests then fail.
bool OpenCurl() {
    // The static initialiser runs once per process, so a failure is final: a later client gets the
    // same false without another attempt.
    static const bool opened = [] {
        // RTLD_NOW resolves every symbol here, so an incomplete dependency fails at this point and
        // not in the middle of a transfer. The handle is never closed, because the function
        // pointers taken from it stay in use until the program ends.
        void* library = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            LogError("HTTP: %s: %s", kCurlMissing, dlerror());
            return false;
        }
        // Static because gCurl keeps pointing at it after this lambda returns.
        static CurlApi api;
        bool complete = true;
        // Casts each symbol to its member's own type and remembers whether one was null. All names
        // are tried before the check below, so a half-filled table is never published through
        // gCurl.
        auto bind = [&](auto& entry, const char* name) {
            entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(library, name));
            complete = complete && entry != nullptr;
        };
        bind(api.global_init, "curl_global_init");
        bind(api.easy_init, "curl_easy_init");
        bind(api.easy_cleanup, "curl_easy_cleanup");
        bind(api.easy_setopt, "curl_easy_setopt");
        bind(api.easy_getinfo, "curl_easy_getinfo");
        bind(api.easy_strerror, "curl_easy_strerror");
        bind(api.multi_init, "curl_multi_init");
        bind(api.multi_cleanup, "curl_multi_cleanup");
        bind(api.multi_add_handle, "curl_multi_add_handle");
        bind(api.multi_remove_handle, "curl_multi_remove_handle");
        bind(api.multi_perform, "curl_multi_perform");
        bind(api.multi_poll, "curl_multi_poll");
        bind(api.multi_wakeup, "curl_multi_wakeup");
        bind(api.multi_info_read, "curl_multi_info_read");
        bind(api.multi_strerror, "curl_multi_strerror");
        bind(api.slist_append, "curl_slist_append");
        bind(api.slist_free_all, "curl_slist_free_all");
        if (!complete) {
            LogError("HTTP: \"%s\" lacks entry points the client uses", kCurlLibrary);
            return false;
        }
        if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            LogError("HTTP: libcurl failed to initialise");
            return false;
        }
        gCurl = &api;
        return true;
    }();
    return opened;
}

// A function-local static, so it is built at first use, whatever the order in which other globals
// are initialised.
std::unique_ptr<HttpClient>& Instance() {
    static std::unique_ptr<HttpClient> instance;
    return instance;
}

// The URL without its query, for log lines: queries may carry values that must not be logged.
std::string LoggableUrl(const std::string& url) {
    // Without a "?" or "#" the search gives npos and the whole URL is kept; "/a/b?c=1" becomes
    // "/a/b".
    return url.substr(0, url.find_first_of("?#"));
}

const char* MethodName(HttpRequest::Type type) {
    return type == HttpRequest::Type::Post ? "POST" : "GET";
}

// curl's sockets, made and closed here so that the worker knows them (see socketBytesReceived).
curl_socket_t OpenSocket(void* sockets, curlsocktype, curl_sockaddr* address) {
    // The list handed in is the client's mSockets, not something in the transfer: curl may keep a
    // connection open for reuse after the transfer that opened it is gone. Close-on-exec keeps the
    // descriptor out of programs the process starts.
    const int socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (socket >= 0) static_cast<std::vector<int>*>(sockets)->push_back(socket);
    return socket >= 0 ? socket : CURL_SOCKET_BAD;
}

int CloseSocket(void* sockets, curl_socket_t socket) {
    auto* open = static_cast<std::vector<int>*>(sockets);
    // Forgotten before it is closed, because the system may give the same number to another file
    // as soon as close() returns.
    open->erase(std::remove(open->begin(), open->end(), socket), open->end());
    return ::close(socket);
}

}  // namespace

// Everything the worker needs for one transfer: plain data only; the request pointer is carried back to
// the main thread untouched (reference counts are main-thread only).
struct HttpClient::Transfer {
    // Carries the reference retained in send(). The destructor does not release it:
    // finishTransfer() passes it to a RequestHold, and stopWorker() releases it for abandoned
    // transfers.
    HttpRequest* request = nullptr;
    HttpClient* client = nullptr;
    std::string url;
    HttpRequest::Type type = HttpRequest::Type::Get;
    std::vector<char> body;
    long timeoutSeconds = kDefaultReadTimeoutSeconds;
    size_t maxBodyBytes = HttpRequest::kDefaultMaxBodyBytes;
    std::string filePath;  // empty: the body is held in `received`
    std::FILE* file = nullptr;
    std::vector<char> received;
    size_t bodyBytes = 0;
    // Why this side gave the transfer up (past the limit, file trouble, read time-out); empty otherwise.
    std::string localError;
    // Once set, the body is withheld and localError is the text reported. A read time-out fills
    // localError but leaves this false, so its status and the bytes held in memory so far still
    // reach the caller.
    bool refused = false;  // reported with HttpResponse::kRefusedCode
    bool fileFailed = false;
    Clock::time_point started;
    Clock::time_point lastActivity;
    bool connected = false;
    int64_t downloaded = 0;
    int64_t uploaded = 0;
    uint64_t socketBytes = 0;  // bytes the connection had received at the last look
    // curl writes here through a raw pointer, so the array has to live as long as the easy handle.
    char error[CURL_ERROR_SIZE] = {};
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;

    // Next to the final file, and so in the same directory, which lets rename() put the whole file
    // in place in one step: "a.bin" grows as "a.bin.part".
    std::string partPath() const { return filePath + kPartSuffix; }

    void refuse(std::string why) {
        // The first reason wins. Later failures are often just consequences, such as the write
        // error curl reports after onBody() turned data down.
        if (!refused) localError = std::move(why);
        refused = true;
    }
    // The response file could not be created, written or stored.
    void refuseFile(std::string why) {
        // Has to come before refuse(), which sets `refused`. A file error after an over-limit
        // refusal is then not reported as a file failure.
        if (!refused) fileFailed = true;
        refuse(std::move(why));
    }

    // Closes the part file; true when everything written reached it.
    bool closeFile() {
        if (!file) return true;
        // The flush result is taken first, but fclose() runs in either case, so the descriptor is
        // not leaked after a failed write. Clearing `file` keeps the destructor from closing it
        // again.
        const bool ok = std::fflush(file) == 0 && !std::ferror(file);
        return (std::fclose(std::exchange(file, nullptr)) == 0) && ok;
    }

    ~Transfer() {
        // The file is still open only when the transfer did not go through finishTransfer(), as at
        // shutdown; the partial file is removed then.
        if (file) {
            std::fclose(file);
            ::unlink(partPath().c_str());
        }
        // The handle goes before the header list, since curl keeps using the list it was given and
        // does not copy it.
        if (easy) Curl().easy_cleanup(easy);
        if (headers) Curl().slist_free_all(headers);
    }
};

struct HttpClient::Result {
    long code = 0;
    // The server's status as it came, 0 when there was none. It survives a refusal, which
    // overwrites `code` with kRefusedCode.
    long receivedStatus = 0;
    bool succeed = false;
    bool timedOut = false;
    bool fileFailed = false;
    std::vector<char> data;
    std::string error;
};

HttpClient* HttpClient::instance() {
    // Made at first use, and made anew if asked for after destroyInstance().
    if (!Instance()) Instance().reset(new HttpClient());
    return Instance().get();
}

void HttpClient::destroyInstance() {
    Instance().reset();
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    *mAlive = false;
    // Runs after mAlive is cleared, so deliveries already posted, or posted by the worker while it
    // winds down, find the flag false and do not touch the destroyed client. Flag and deliveries
    // are both handled on the main thread, so no lock is needed.
    stopWorker();
}

void HttpClient::setTimeoutForRead(int seconds) {
    if (seconds <= 0) {
        LogError("HTTP: read time-out must be positive (got %d); kept %d s", seconds, getTimeoutForRead());
        return;
    }
    // Read once per request in send(); transfers already queued or running keep the time-out they
    // started with.
    mReadTimeoutSeconds = seconds;
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    // Keeps the request alive until deliver(), a dropped delivery or stopWorker() releases it.
    request->retain();
    ++mInFlight;
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->client = this;
    transfer->url = request->getUrl();
    transfer->type = request->getRequestType();
    // The body and the other settings are copied here on the main thread, so the worker never
    // reads the request and later changes to it do not affect this transfer.
    transfer->body = request->getRequestData();
    transfer->timeoutSeconds = getTimeoutForRead();
    transfer->maxBodyBytes = request->getMaxBodySize();
    transfer->filePath = request->getResponseFile();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mQueued.push_back(std::move(transfer));
    }
    // The first request starts the worker. The transfer is queued before that, so the worker's
    // first pass finds it.
    if (!mWorker.joinable()) startWorker();
    // Ends a running multi_poll() at once; otherwise the request could wait up to 100 ms. This is
    // the one multi call curl allows from another thread while the worker uses the handle.
    if (mMulti) Curl().multi_wakeup(static_cast<CURLM*>(mMulti));
}

void HttpClient::startWorker() {
    OpenCurl();
    mMulti = Curl().multi_init();
    if (!mMulti) {
        LogError("HTTP: cannot create the transfer handle; requests fail");
    }
    mStopping = false;
    // Last, so that the multi handle and the cleared stop flag are in place before the worker
    // reads them.
    mWorker = std::thread([this] { runWorker(); });
}

void HttpClient::stopWorker() {
    // Set before the wake-up, so the worker sees it when it leaves the poll. After the join this
    // thread alone owns mRunning, the sockets and the curl handles.
    mStopping = true;
    if (mMulti) Curl().multi_wakeup(static_cast<CURLM*>(mMulti));
    if (mWorker.joinable()) mWorker.join();
    std::vector<std::unique_ptr<Transfer>> abandoned;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        abandoned.swap(mQueued);
    }
    for (auto& transfer : mRunning) abandoned.push_back(std::move(transfer));
    mRunning.clear();
    for (auto& transfer : abandoned) {
        // Easy handles must leave the multi handle before it is cleaned up. Queued transfers have
        // no easy handle yet and need just the release. No callback is made for abandoned
        // requests.
        if (transfer->easy && mMulti) Curl().multi_remove_handle(static_cast<CURLM*>(mMulti), transfer->easy);
        transfer->request->release();
    }
    if (!abandoned.empty()) LogError("HTTP: %zu request(s) abandoned at shutdown", abandoned.size());
    if (mMulti) Curl().multi_cleanup(static_cast<CURLM*>(mMulti));
    mMulti = nullptr;
}

void HttpClient::runWorker() {
    CURLM* multi = static_cast<CURLM*>(mMulti);
    while (!mStopping) {
        startTransfers(multi);
        if (!multi) {
            // There is nothing to poll without a multi handle; the pause keeps the loop from
            // spinning while startTransfers() fails whatever was queued.
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
            continue;
        }
        int running = 0;
        Curl().multi_perform(multi, &running);
        int left = 0;
        // finishTransfer() removes the handle, which invalidates the message, so its handle and
        // result code are passed by value and the message is not read again.
        while (CURLMsg* message = Curl().multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE)
                finishTransfer(multi, message->easy_handle, message->data.result);
        }
        // Comes after the finished transfers were taken out, so one that completed in this pass is
        // not reported as timed out.
        expireIdleTransfers(multi);
        Curl().multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
}

void HttpClient::startTransfers(void* multiHandle) {
    CURLM* multi = static_cast<CURLM*>(multiHandle);
    std::vector<std::unique_ptr<Transfer>> queued;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Takes the whole queue in one swap, so send() is not blocked on the mutex while curl
        // handles are set up.
        queued.swap(mQueued);
    }
    for (auto& transfer : queued) {
        CURL* easy = multi ? Curl().easy_init() : nullptr;
        transfer->easy = easy;
        if (!easy) {
            std::snprintf(transfer->error, sizeof transfer->error, "cannot create a transfer");
            // finishTransfer() looks the transfer up in mRunning, so even a failed one must go in
            // first. The null handle finds this one, because a transfer without a handle is
            // finished before the next is looked at.
            mRunning.push_back(std::move(transfer));
            finishTransfer(multi, nullptr, CURLE_FAILED_INIT);
            continue;
        }
        if (!transfer->filePath.empty()) {
            const std::string part = transfer->partPath();
            const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kResponseFileMode);
            transfer->file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
            if (!transfer->file) {
                // The message is built before close(), which could change errno.
                transfer->refuseFile("cannot create \"" + part + "\": " + std::strerror(errno));
                if (fd >= 0) ::close(fd);
                mRunning.push_back(std::move(transfer));
                // The null multi handle tells finishTransfer() that the easy handle was never
                // added and must not be removed.
                finishTransfer(nullptr, easy, CURLE_WRITE_ERROR);
                continue;
            }
        }
        transfer->started = Clock::now();
        transfer->lastActivity = transfer->started;
        Curl().easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
        // curl keeps this and the other raw pointers into the transfer. They stay good when the
        // unique_ptr moves into mRunning, since the object itself does not move.
        Curl().easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        // curl must not use signals for its time-outs in a program with several threads.
        Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
        Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
        // Redirects are not followed: a 302 reply ends as the error "HTTP status 302".
        Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // No whole-transfer limit: the worker ends transfers that stall (expireIdleTransfers).
        Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(kConnectTimeoutSeconds));
        // Refuses at once a reply whose announced length is past the limit; onBody counts the rest.
        const auto announcedLimit = static_cast<curl_off_t>(
            std::min<uint64_t>(transfer->maxBodyBytes, std::numeric_limits<curl_off_t>::max()));
        Curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, announcedLimit);
        Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::onBody);
        Curl().easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        Curl().easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &OpenSocket);
        Curl().easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &mSockets);
        Curl().easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &CloseSocket);
        Curl().easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, &mSockets);
        Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpClient::onHeader);
        Curl().easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
        // Progress reports are off by default in curl, and onProgress() is also what aborts a
        // transfer at shutdown.
        Curl().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        Curl().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpClient::onProgress);
        Curl().easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
        if (transfer->type == HttpRequest::Type::Post) {
            transfer->headers = Curl().slist_append(transfer->headers, kFormContentType);
            transfer->headers = Curl().slist_append(transfer->headers, kNoExpectHeader);
            Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
            Curl().easy_setopt(easy, CURLOPT_POST, 1L);
            // The explicit size lets the body contain zero bytes; curl would otherwise measure it
            // as a C string.
            Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                               static_cast<curl_off_t>(transfer->body.size()));
            // curl does not copy this data; the transfer owns the body until its handle is cleaned
            // up.
            Curl().easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
        } else {
            Curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        const CURLMcode added = Curl().multi_add_handle(multi, easy);
        mRunning.push_back(std::move(transfer));
        if (added != CURLM_OK) {
            // `transfer` was moved from just above, so the text goes in through the list.
            std::snprintf(mRunning.back()->error, CURL_ERROR_SIZE, "%s", Curl().multi_strerror(added));
            finishTransfer(nullptr, easy, CURLE_FAILED_INIT);
        }
    }
}

void HttpClient::finishTransfer(void* multiHandle, void* easyHandle, int code) {
    auto found = std::find_if(mRunning.begin(), mRunning.end(),
                              [easyHandle](const auto& transfer) { return transfer->easy == easyHandle; });
    if (found == mRunning.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(*found);
    mRunning.erase(found);
    CURL* easy = transfer->easy;
    // Done before the transfer is destroyed at the end of this function, which cleans the easy
    // handle up. The handle can still be asked for its status after removal.
    if (easy && multiHandle) Curl().multi_remove_handle(static_cast<CURLM*>(multiHandle), easy);

    auto result = std::make_shared<Result>();
    const CURLcode curlCode = static_cast<CURLcode>(code);
    if (easy) Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result->code);
    result->receivedStatus = result->code;
    if (curlCode == CURLE_FILESIZE_EXCEEDED)
        transfer->refuse("reply larger than " + std::to_string(transfer->maxBodyBytes) + " bytes");
    // Closed before the rename, because buffered data may fail to reach the disk only now; such a
    // file must not take the final name.
    if (!transfer->closeFile())
        transfer->refuseFile("cannot write \"" + transfer->partPath() + "\": " + std::strerror(errno));
    // The final file is replaced only by a complete 2xx reply. With a 404, the error page went
    // into the part file and is deleted, an existing final file stays as it was, and the caller
    // gets the status with empty data.
    const bool whole = curlCode == CURLE_OK && !transfer->refused;
    if (whole && result->code >= 200 && result->code <= 299 && !transfer->filePath.empty() &&
        std::rename(transfer->partPath().c_str(), transfer->filePath.c_str()) != 0) {
        transfer->refuseFile("cannot store \"" + transfer->filePath + "\": " + std::strerror(errno));
    }
    if (!transfer->filePath.empty()) ::unlink(transfer->partPath().c_str());  // gone unless renamed
    // A refused body is dropped with the transfer: none of it reaches the caller.
    if (!transfer->refused) result->data = std::move(transfer->received);
    // True for curl's own connect time-out as well as for expireIdleTransfers(), which passes the
    // same code.
    result->timedOut = curlCode == CURLE_OPERATION_TIMEDOUT;
    // Tested first, because curl's code for a refusal is merely the consequence of it; the local
    // text says why.
    if (transfer->refused) {
        result->code = HttpResponse::kRefusedCode;
        result->fileFailed = transfer->fileFailed;
        result->error = transfer->localError;
    } else if (curlCode == CURLE_OUT_OF_MEMORY && result->code != 0 && transfer->bodyBytes == 0) {
        // curl says no more than this when a header passes its size limit.
        result->error = "reply headers too large (" + std::string(Curl().easy_strerror(curlCode)) + ")";
    } else if (curlCode != CURLE_OK) {
        // Takes the most specific text there is: this side's reason, then curl's detailed message,
        // then the general text for the code.
        result->error = !transfer->localError.empty() ? transfer->localError
                        : transfer->error[0]          ? transfer->error
                                                      : Curl().easy_strerror(curlCode);
    } else if (result->code < 200 || result->code > 299) {
        result->error = "HTTP status " + std::to_string(result->code);
    } else {
        result->succeed = true;
    }
    if (!result->succeed) {
        LogError("HTTP: %s %s failed: %s", MethodName(transfer->type), LoggableUrl(transfer->url).c_str(),
                 result->error.c_str());
    }
    // Shared so that the posted closure can be copied, which RequestHold itself cannot. The last
    // copy to go releases the request if deliver() never took it.
    auto hold = std::make_shared<RequestHold>(transfer->request);
    std::shared_ptr<bool> alive = mAlive;
    MainThreadQueue::instance().post([this, alive, hold, result] {
        if (!*alive) return;  // the hold lets the request go
        deliver(hold->take(), *result);
    });
}

void HttpClient::deliver(HttpRequest* request, Result& result) {
    // Lowered before the callback, so the target already finds this request counted as done.
    --mInFlight;
    Ref* target = request->getTarget();
    SEL_HttpResponse selector = request->getSelector();
    if (target && selector) {
        HttpResponse* response = new HttpResponse(request);
        response->mSucceed = result.succeed;
        response->mTimedOut = result.timedOut;
        response->mFileFailed = result.fileFailed;
        response->mResponseCode = result.code;
        response->mReceivedStatus = result.receivedStatus;
        response->mData = std::move(result.data);
        response->mError = std::move(result.error);
        // The target may clear the request's callback (and so its own last reference) while it runs.
        target->retain();
        (target->*selector)(this, response);
        target->release();
        response->release();
    }
    // Balances the retain in send(), also when there was no target or selector. No client member
    // is used after the callback.
    request->release();
}

// Every byte the transfer's connection has received, header and TLS bytes too: curl reports header
// lines only once whole and counts only body bytes as progress. curl names no socket while a transfer
// runs, so the connection is found among its sockets by the local port. 0 when none tells.
uint64_t HttpClient::socketBytesReceived(void* easy) const {
    long port = 0;
    if (Curl().easy_getinfo(static_cast<CURL*>(easy), CURLINFO_LOCAL_PORT, &port) != CURLE_OK || port <= 0)
        return 0;
    // The list also holds idle connections kept for reuse; the local port picks out the one this
    // transfer uses.
    for (int socket : mSockets) {
        sockaddr_storage local{};
        socklen_t size = sizeof local;
        if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &size) != 0) continue;
        const in_port_t ownPort = local.ss_family == AF_INET6
                                      ? reinterpret_cast<const sockaddr_in6*>(&local)->sin6_port
                                      : reinterpret_cast<const sockaddr_in*>(&local)->sin_port;
        // The port in the address is in network byte order, while curl reports it in host order.
        if (ntohs(ownPort) != port) continue;
        tcp_info info{};
        socklen_t length = sizeof info;
        // The kernel fills in as much of the structure as it knows and sets `length` to that. An
        // older one may stop before the byte counter, which then must not be read.
        if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
            length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
            return 0;
        return info.tcpi_bytes_received;
    }
    return 0;
}

void HttpClient::expireIdleTransfers(void* multiHandle) {
    const Clock::time_point now = Clock::now();
    // Collected first and finished after the loop, since finishTransfer() erases from mRunning and
    // would invalidate the iteration.
    std::vector<CURL*> expired;
    for (const auto& transfer : mRunning) {
        if (!transfer->easy) continue;
        if (!transfer->connected) {
            // Until the connection stands, the connect time-out governs; curl itself ends that wait.
            curl_off_t readyMicroseconds = 0;
            Curl().easy_getinfo(transfer->easy, CURLINFO_PRETRANSFER_TIME_T, &readyMicroseconds);
            // Any one sign ends the connecting phase: curl reports the connection ready, a
            // callback has noted activity, or the connect time-out has passed.
            const bool connecting = readyMicroseconds <= 0 && transfer->lastActivity == transfer->started &&
                                    now - transfer->started < std::chrono::seconds(kConnectTimeoutSeconds);
            if (connecting) continue;
            transfer->connected = true;
            // The read time-out counts from the connection, not from the start. With a read
            // time-out of 10 s, a connection ready after 3 s and then silent ends at about 13 s.
            if (transfer->lastActivity == transfer->started) transfer->lastActivity = now;
        }
        const uint64_t socketBytes = socketBytesReceived(transfer->easy);
        // Catches bytes no callback reports, such as a header line arriving piece by piece, so a
        // slow but live reply is not ended.
        if (socketBytes != transfer->socketBytes) {
            transfer->socketBytes = socketBytes;
            transfer->lastActivity = now;
        }
        if (now - transfer->lastActivity >= std::chrono::seconds(transfer->timeoutSeconds)) {
            transfer->localError =
                "read timed out: nothing arrived for " + std::to_string(transfer->timeoutSeconds) + " s";
            expired.push_back(transfer->easy);
        }
    }
    for (CURL* easy : expired) finishTransfer(multiHandle, easy, CURLE_OPERATION_TIMEDOUT);
}

size_t HttpClient::onBody(char* data, size_t size, size_t count, void* transferPointer) {
    auto* transfer = static_cast<Transfer*>(transferPointer);
    const size_t length = size * count;
    transfer->lastActivity = Clock::now();
    // Returning less than `length` makes curl abort the transfer.
    if (length > transfer->maxBodyBytes - transfer->bodyBytes) {
        transfer->refuse("reply larger than " + std::to_string(transfer->maxBodyBytes) + " bytes");
        return 0;
    }
    if (transfer->file) {
        if (std::fwrite(data, 1, length, transfer->file) != length) {
            transfer->refuseFile("cannot write \"" + transfer->partPath() + "\": " + std::strerror(errno));
            return 0;
        }
    } else {
        transfer->received.insert(transfer->received.end(), data, data + length);
    }
    // Counted for file bodies too, where `received` stays empty, so the limit holds for both.
    transfer->bodyBytes += length;
    return length;
}

size_t HttpClient::onHeader(char*, size_t size, size_t count, void* transferPointer) {
    static_cast<Transfer*>(transferPointer)->lastActivity = Clock::now();
    // The full length has to be returned; anything else makes curl abort the transfer.
    return size * count;
}

int HttpClient::onProgress(void* transferPointer, int64_t downloadTotal, int64_t downloadNow, int64_t,
                           int64_t uploadNow) {
    auto* transfer = static_cast<Transfer*>(transferPointer);
    HttpClient* client = transfer->client;
    // curl calls this regularly even when nothing moves, so only changed counts are activity.
    // Upload progress counts too, which keeps a long upload from running into the read time-out.
    if (downloadNow != transfer->downloaded || uploadNow != transfer->uploaded) {
        transfer->downloaded = downloadNow;
        transfer->uploaded = uploadNow;
        transfer->lastActivity = Clock::now();
    }
    // The total is 0 while the length is unknown, and the old progress value then stays. 50 of 200
    // bytes gives 0.25. The value is shared by the client's transfers, so with several running it
    // shows the one that reported last.
    if (downloadTotal > 0) {
        const float progress = static_cast<float>(static_cast<double>(downloadNow) / downloadTotal);
        client->mProgress.store(std::clamp(progress, 0.0f, 1.0f));
    }
    return client->mStopping ? 1 : 0;  // non-zero aborts the transfer at shutdown
}

}  // namespace eng
