// The engine's HTTP client against loopback servers: completions on the main thread, statuses and
// failures as received, the read time-out as the longest wait with no bytes, bounded reply bodies held
// in memory or streamed to a file, progress, and cleared targets.
#include "engine/net/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include "engine/base/MainThreadQueue.h"
#include "support/MainThreadPump.h"
#include "support/TestSupport.h"

namespace {

using eng::HttpClient;
using eng::HttpRequest;
using eng::HttpResponse;

constexpr size_t kBigBodyBytes = 1 << 20;
constexpr size_t kMiB = 1024 * 1024;
// The server's generated bodies go out in blocks of this size.
constexpr size_t kBlockBytes = 64 * 1024;

}  // namespace

// The sanitizer runtime's count of live heap bytes, when it is linked in.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

size_t HeapBytesInUse() {
    if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The most heap in use above the level at construction, sampled every millisecond until Stop().
class HeapPeak {
public:
    HeapPeak() : mBaseline(HeapBytesInUse()) {
        mSampler = std::thread([this] {
            while (!mStop) {
                const size_t now = HeapBytesInUse();
                mPeak = std::max(mPeak.load(), now > mBaseline ? now - mBaseline : 0);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~HeapPeak() { Stop(); }
    size_t Stop() {
        mStop = true;
        if (mSampler.joinable()) mSampler.join();
        return mPeak;
    }

private:
    const size_t mBaseline;
    std::atomic<size_t> mPeak{0};
    std::atomic<bool> mStop{false};
    std::thread mSampler;
};

// The completion target: records what arrived and on which thread.
class Receiver : public eng::Ref {
public:
    void OnResponse(HttpClient* client, HttpResponse* response) {
        ++calls;
        onMainThread = eng::MainThreadQueue::instance().isMainThread();
        code = response->getResponseCode();
        succeed = response->isSucceed();
        timedOut = response->isTimedOut();
        fileFailed = response->isFileFailed();
        body.assign(response->getResponseData().begin(), response->getResponseData().end());
        error = response->getErrorBuffer();
        tag = response->getRequest()->getTag();
        fromClient = client == HttpClient::instance();
    }

    int calls = 0;
    bool onMainThread = false;
    long code = -1;
    bool succeed = false;
    bool timedOut = false;
    bool fileFailed = false;
    std::string body;
    std::string error;
    std::string tag;
    bool fromClient = false;
};

// A loopback server that answers each connection with `reply`, sending the bytes from `slowFrom` to
// `slowTo` one at a time 0.1 s apart (10 bytes a second) and the rest at once.
class TrickleServer {
public:
    TrickleServer(std::string reply, size_t slowFrom, size_t slowTo)
        : mReply(std::move(reply)), mSlowFrom(slowFrom), mSlowTo(slowTo) {
        mListener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(mListener, 4);
        socklen_t length = sizeof address;
        getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        mThread = std::thread([this] { Serve(); });
    }
    ~TrickleServer() {
        shutdown(mListener, SHUT_RDWR);  // ends a pending accept
        mThread.join();
        close(mListener);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(mPort) + "/"; }

private:
    void Serve() {
        const int connection = accept(mListener, nullptr, nullptr);
        if (connection < 0) return;
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request.append(buffer, static_cast<size_t>(got));
        }
        auto sendAll = [&](const char* data, size_t length) {
            return send(connection, data, length, MSG_NOSIGNAL) == static_cast<ssize_t>(length);
        };
        bool ok = sendAll(mReply.data(), mSlowFrom);
        for (size_t i = mSlowFrom; ok && i < mSlowTo; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ok = sendAll(mReply.data() + i, 1);
        }
        if (ok) sendAll(mReply.data() + mSlowTo, mReply.size() - mSlowTo);
        close(connection);
    }

    std::string mReply;
    size_t mSlowFrom;
    size_t mSlowTo;
    int mListener = -1;
    int mPort = 0;
    std::thread mThread;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::MainThreadQueue::instance().setMainThread();
        mServer.Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
            ++mHelloHits;
            res.set_content("hello world", "text/plain");
        });
        mServer.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(mMutex);
                mContentType = req.get_header_value("Content-Type");
            }
            res.set_content(req.body, "text/plain");
        });
        mServer.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status page", "text/plain");
        });
        mServer.Get("/redirect",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        mServer.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kBigBodyBytes, 'z'), "application/octet-stream");
        });
        mServer.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(mMutex);
            mReleased.wait_for(lock, testing_support::kPumpLimit, [this] { return mReleaseSlow; });
            res.set_content("late", "text/plain");
        });
        // Eleven "piece" lines 0.3 s apart, over 3 s: slow but never silent for long.
        mServer.Get("/pieces", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                for (int i = 0; i < 11; ++i) {
                    if (i > 0 && Pause(std::chrono::milliseconds(300))) break;
                    if (!sink.write("piece\n", 6)) return false;
                }
                sink.done();
                return true;
            });
        });
        // A first piece, then 2 s of silence before the rest.
        mServer.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                if (!sink.write("first", 5)) return false;
                Pause(std::chrono::seconds(2));
                if (!sink.write("rest", 4)) return false;
                sink.done();
                return true;
            });
        });
        // /bytes/<count>/length or /bytes/<count>/chunked: that many 'x', generated block by block.
        mServer.Get(
            R"(/bytes/(\d+)/(length|chunked))", [this](const httplib::Request& req, httplib::Response& res) {
                const size_t total = std::stoull(req.matches[1]);
                auto provide = [this, total](size_t offset, httplib::DataSink& sink) {
                    static const std::string block(kBlockBytes, 'x');
                    const size_t length = std::min(kBlockBytes, total - offset);
                    if (!sink.write(block.data(), length)) return false;
                    mBytesSent += length;
                    if (offset + length == total && sink.done) sink.done();
                    return true;
                };
                if (req.matches[2] == "length") {
                    res.set_content_provider(total, "application/octet-stream",
                                             [provide](size_t offset, size_t, httplib::DataSink& sink) {
                                                 return provide(offset, sink);
                                             });
                } else {
                    res.set_chunked_content_provider("application/octet-stream", provide);
                }
            });
        // One request per connection, so stopping the server never waits for an idle kept-alive one.
        mServer.set_keep_alive_max_count(1);
        mPort = mServer.bind_to_any_port("127.0.0.1");
        ASSERT_GT(mPort, 0);
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        ASSERT_TRUE(testing_support::PumpMainThreadUntil([this] { return mServer.is_running(); }));
        mPreviousTimeout = HttpClient::instance()->getTimeoutForRead();
    }

    void TearDown() override {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mReleaseSlow = true;
        }
        mReleased.notify_all();
        mServer.stop();
        mThread.join();
        HttpClient::instance()->setTimeoutForRead(mPreviousTimeout);
        HttpClient::instance()->resetProgress();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(mPort) + path;
    }

    // Sends one request to `receiver` and drops the local reference, as the game's transport does.
    void Send(const std::string& url, Receiver* receiver, HttpRequest::Type type = HttpRequest::Type::Get,
              const std::string& body = {}, const std::string& tag = {}) {
        Send(url, receiver, [&](HttpRequest* request) {
            request->setRequestType(type);
            request->setRequestData(body.data(), body.size());
            request->setTag(tag);
        });
    }
    template <class Prepare>
    void Send(const std::string& url, Receiver* receiver, Prepare prepare) {
        auto* request = new HttpRequest();
        request->setUrl(url);
        prepare(request);
        request->setResponseCallback(receiver, eng::HttpResponseSelector(&Receiver::OnResponse));
        HttpClient::instance()->send(request);
        request->release();
    }

    // Waits `wait` on the server side; true when the test ended first.
    template <class Duration>
    bool Pause(Duration wait) {
        std::unique_lock<std::mutex> lock(mMutex);
        return mReleased.wait_for(lock, wait, [this] { return mReleaseSlow; });
    }

    httplib::Server mServer;
    std::thread mThread;
    int mPort = 0;
    int mPreviousTimeout = 0;
    std::atomic<int> mHelloHits{0};
    std::mutex mMutex;
    std::condition_variable mReleased;
    bool mReleaseSlow = false;
    std::string mContentType;
    std::atomic<size_t> mBytesSent{0};
};

TEST_F(HttpClientTest, GetAndPostCompleteOnTheMainThread) {
    auto* get = new Receiver();
    auto* post = new Receiver();
    Send(Url("/hello"), get, HttpRequest::Type::Get, {}, "greeting");
    Send(Url("/echo"), post, HttpRequest::Type::Post, "user=%E6%B5%B7&pass=a%2Bb", "form");
    EXPECT_EQ(get->calls, 0) << "nothing is delivered before the main thread runs its queue";
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return get->calls && post->calls; }));

    EXPECT_TRUE(get->onMainThread);
    EXPECT_TRUE(get->fromClient);
    EXPECT_EQ(get->code, 200);
    EXPECT_TRUE(get->succeed);
    EXPECT_EQ(get->body, "hello world");
    EXPECT_EQ(get->error, "");
    EXPECT_EQ(get->tag, "greeting");

    EXPECT_TRUE(post->onMainThread);
    EXPECT_EQ(post->code, 200);
    EXPECT_EQ(post->body, "user=%E6%B5%B7&pass=a%2Bb");
    {
        std::lock_guard<std::mutex> lock(mMutex);
        EXPECT_EQ(mContentType, "application/x-www-form-urlencoded");
    }
    EXPECT_EQ(HttpClient::instance()->getInFlightCount(), 0u);
    // Each request held its target until it went: only our own reference is left.
    EXPECT_EQ(get->getReferenceCount(), 1u);
    get->release();
    post->release();
}

TEST_F(HttpClientTest, ErrorStatusesAndRedirectsAreReportedAsReceived) {
    const struct {
        const char* path;
        long code;
    } cases[] = {{"/status/404", 404}, {"/status/500", 500}, {"/redirect", 302}};
    for (const auto& c : cases) {
        testing_support::LogCapture log;
        auto* receiver = new Receiver();
        Send(Url(c.path), receiver);
        ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return receiver->calls == 1; })) << c.path;
        EXPECT_EQ(receiver->code, c.code) << c.path;
        EXPECT_FALSE(receiver->succeed) << c.path;
        EXPECT_EQ(receiver->error, "HTTP status " + std::to_string(c.code));
        EXPECT_TRUE(log.Contains("GET " + Url(c.path) + " failed: HTTP status " + std::to_string(c.code)));
        receiver->release();
    }
    EXPECT_EQ(mHelloHits, 0) << "the redirect was not followed";
}

TEST_F(HttpClientTest, ReadTimeOutEndsASlowTransfer) {
    HttpClient* client = HttpClient::instance();
    EXPECT_EQ(client->getTimeoutForRead(), HttpClient::kDefaultReadTimeoutSeconds);
    client->setTimeoutForRead(1);
    EXPECT_EQ(client->getTimeoutForRead(), 1);
    client->setTimeoutForRead(0);  // refused: stays 1
    EXPECT_EQ(client->getTimeoutForRead(), 1);

    testing_support::LogCapture log;
    auto* receiver = new Receiver();
    Send(Url("/slow?key=secret"), receiver);
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return receiver->calls == 1; }));
    EXPECT_TRUE(receiver->timedOut);
    EXPECT_FALSE(receiver->succeed);
    EXPECT_EQ(receiver->code, 0);
    EXPECT_NE(receiver->error.find("timed out"), std::string::npos) << receiver->error;
    EXPECT_TRUE(log.Contains("GET " + Url("/slow") + " failed"));
    EXPECT_FALSE(log.Contains("secret")) << "queries are not logged";
    receiver->release();
}

TEST_F(HttpClientTest, TheReadTimeOutIsTheLongestWaitWithNoBytes) {
    HttpClient::instance()->setTimeoutForRead(1);
    // Both at once: the steady reply takes 3 s, three times the time-out; the stalled one is cut
    // about 1 s after its first piece, long before its rest would come.
    auto* steady = new Receiver();
    auto* stalled = new Receiver();
    const auto start = std::chrono::steady_clock::now();
    std::chrono::duration<double> steadyTook{}, stalledTook{};
    Send(Url("/pieces"), steady);
    Send(Url("/stall"), stalled);
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] {
        const auto now = std::chrono::steady_clock::now();
        if (!stalled->calls) stalledTook = now - start;
        if (!steady->calls) steadyTook = now - start;
        return steady->calls && stalled->calls;
    }));
    EXPECT_TRUE(steady->succeed) << steady->error;
    EXPECT_EQ(steady->body.size(), 66u);
    EXPECT_GE(steadyTook.count(), 2.5);

    EXPECT_FALSE(stalled->succeed);
    EXPECT_TRUE(stalled->timedOut);
    EXPECT_EQ(stalled->body, "first") << "what arrived before the stall is kept";
    EXPECT_NE(stalled->error.find("timed out"), std::string::npos) << stalled->error;
    EXPECT_GE(stalledTook.count(), 0.9);
    EXPECT_LT(stalledTook.count(), 1.9);
    steady->release();
    stalled->release();
}

// A header line and a body, each 2.5 s long at 10 bytes a second, both under a 1 s time-out: a byte
// arrives every 0.1 s, so neither is cut.
TEST_F(HttpClientTest, HeaderBytesCountAgainstTheReadTimeOutLikeBodyBytes) {
    HttpClient::instance()->setTimeoutForRead(1);
    const std::string slowHeader = "X-Slow: " + std::string(25, 'h') + "\r\n";
    const std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    TrickleServer headerServer(head + slowHeader + "Content-Length: 2\r\n\r\nok", head.size(),
                               head.size() + slowHeader.size());
    const std::string fastHead = head + "Content-Length: 25\r\n\r\n";
    TrickleServer bodyServer(fastHead + std::string(25, 'b'), fastHead.size(), fastHead.size() + 25);
    auto* header = new Receiver();
    auto* body = new Receiver();
    Send(headerServer.Url(), header);
    Send(bodyServer.Url(), body);
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return header->calls && body->calls; }));
    EXPECT_TRUE(header->succeed) << header->error;
    EXPECT_EQ(header->body, "ok");
    EXPECT_TRUE(body->succeed) << body->error;
    EXPECT_EQ(body->body, std::string(25, 'b'));
    header->release();
    body->release();
}

TEST_F(HttpClientTest, ABodyPastTheRequestsLimitFailsWithStatusMinusOne) {
    const struct {
        size_t bytes;
        const char* form;
        bool accepted;
    } cases[] = {{1000, "length", true},
                 {1001, "length", false},
                 {1000, "chunked", true},
                 {1001, "chunked", false},
                 {0, "length", true}};
    for (const auto& c : cases) {
        const std::string path = "/bytes/" + std::to_string(c.bytes) + "/" + c.form;
        testing_support::LogCapture log;
        auto* receiver = new Receiver();
        Send(Url(path), receiver, [](HttpRequest* request) { request->setMaxBodySize(1000); });
        ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return receiver->calls == 1; })) << path;
        EXPECT_EQ(receiver->succeed, c.accepted) << path;
        EXPECT_EQ(receiver->code, c.accepted ? 200 : HttpResponse::kRefusedCode) << path;
        EXPECT_EQ(receiver->body.size(), c.accepted ? c.bytes : 0u) << path;
        if (!c.accepted) {
            EXPECT_EQ(receiver->error, "reply larger than 1000 bytes") << path;
            EXPECT_TRUE(log.Contains("failed: reply larger than 1000 bytes")) << path;
        }
        receiver->release();
    }
}

TEST_F(HttpClientTest, AHundredMegabyteReplyIsCutAtTheDefaultLimit) {
    EXPECT_EQ(HttpRequest::kDefaultMaxBodyBytes, 16 * kMiB);
    for (const char* form : {"length", "chunked"}) {
        mBytesSent = 0;
        testing_support::LogCapture log;
        auto* receiver = new Receiver();
        HeapPeak peak;
        Send(Url("/bytes/100000000/" + std::string(form)), receiver);
        ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return receiver->calls == 1; })) << form;
        const size_t peakBytes = peak.Stop();
        EXPECT_EQ(receiver->code, HttpResponse::kRefusedCode) << form;
        EXPECT_FALSE(receiver->succeed) << form;
        EXPECT_TRUE(receiver->body.empty()) << form;
        EXPECT_TRUE(log.Contains("reply larger than 16777216 bytes")) << form;
        EXPECT_LT(peakBytes, 64 * kMiB) << form;
        EXPECT_LT(mBytesSent.load(), 64 * kMiB) << form << ": the client hung up instead of draining";
        receiver->release();
    }
}

TEST_F(HttpClientTest, ABodyStreamedToAFileReplacesItOnlyWhenWhole) {
    testing_support::TempDir dir;
    const std::string target = dir.File("set.zip");
    std::ofstream(target) << "previous";
    const auto contents = [&] {
        std::ifstream file(target);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const auto fetch = [&](const std::string& path, size_t limit, const std::string& file) {
        auto* receiver = new Receiver();
        Send(Url(path), receiver, [&](HttpRequest* request) {
            request->setResponseFile(file);
            request->setMaxBodySize(limit);
        });
        EXPECT_TRUE(testing_support::PumpMainThreadUntil([&] { return receiver->calls == 1; })) << path;
        return receiver;
    };

    // Refused, failed and unwritable bodies leave the old file as it was and no part file behind.
    testing_support::LogCapture log;
    const struct {
        std::string path;
        size_t limit;
        std::string file;
        long code;
        const char* error;
        bool fileFailed;
    } failures[] = {
        {"/bytes/2000/chunked", 1000, target, HttpResponse::kRefusedCode, "reply larger than 1000 bytes",
         false},
        {"/status/404", 1000, target, 404, "HTTP status 404", false},
        {"/hello", 1000, dir.File("absent/set.zip"), HttpResponse::kRefusedCode, "cannot create", true},
        {"/hello", 1000, dir.GetPath().string(), HttpResponse::kRefusedCode, "cannot store", true},
    };
    for (const auto& c : failures) {
        Receiver* receiver = fetch(c.path, c.limit, c.file);
        EXPECT_FALSE(receiver->succeed) << c.path;
        EXPECT_EQ(receiver->code, c.code) << c.path;
        EXPECT_NE(receiver->error.find(c.error), std::string::npos) << receiver->error;
        EXPECT_EQ(receiver->fileFailed, c.fileFailed) << c.path;
        EXPECT_EQ(contents(), "previous") << c.path;
        EXPECT_FALSE(std::filesystem::exists(target + ".part")) << c.path;
        receiver->release();
    }

    // 24 MiB, past the in-memory default, goes to the file without being held.
    const size_t bytes = 24 * kMiB;
    HeapPeak peak;
    Receiver* whole = fetch("/bytes/" + std::to_string(bytes) + "/chunked", 32 * kMiB, target);
    const size_t peakBytes = peak.Stop();
    EXPECT_TRUE(whole->succeed) << whole->error;
    EXPECT_EQ(whole->code, 200);
    EXPECT_TRUE(whole->body.empty());
    EXPECT_EQ(std::filesystem::file_size(target), bytes);
    EXPECT_FALSE(std::filesystem::exists(target + ".part"));
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::group_all,
              std::filesystem::perms::none);
    EXPECT_LT(peakBytes, 8 * kMiB);
    whole->release();
}

TEST_F(HttpClientTest, ProgressReachesOneAndCanBeReset) {
    HttpClient* client = HttpClient::instance();
    client->resetProgress();
    EXPECT_EQ(client->getProgress(), 0.0f);
    auto* receiver = new Receiver();
    Send(Url("/big"), receiver);
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return receiver->calls == 1; }));
    EXPECT_EQ(receiver->body.size(), kBigBodyBytes);
    EXPECT_EQ(client->getProgress(), 1.0f);
    client->resetProgress();
    EXPECT_EQ(client->getProgress(), 0.0f);
    receiver->release();
}

TEST_F(HttpClientTest, ClearedTargetGetsNoCompletionButTheTransferRuns) {
    auto* receiver = new Receiver();
    auto* request = new HttpRequest();
    request->setUrl(Url("/hello"));
    request->setResponseCallback(receiver, eng::HttpResponseSelector(&Receiver::OnResponse));
    EXPECT_EQ(receiver->getReferenceCount(), 2u);
    HttpClient::instance()->send(request);
    request->clearResponseCallback();
    EXPECT_EQ(receiver->getReferenceCount(), 1u);
    EXPECT_EQ(request->getTarget(), nullptr);
    ASSERT_TRUE(
        testing_support::PumpMainThreadUntil([] { return HttpClient::instance()->getInFlightCount() == 0; }));
    EXPECT_EQ(mHelloHits, 1);
    EXPECT_EQ(receiver->calls, 0);
    EXPECT_EQ(request->getReferenceCount(), 1u) << "the client let go of the request";
    request->release();
    receiver->release();
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithAnErrorText) {
    // A port that was free a moment ago and has no listener now.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    close(probe);

    testing_support::LogCapture log;
    auto* receiver = new Receiver();
    Send("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/hello", receiver,
         HttpRequest::Type::Post, "a=1");
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return receiver->calls == 1; }));
    EXPECT_FALSE(receiver->succeed);
    EXPECT_FALSE(receiver->timedOut);
    EXPECT_EQ(receiver->code, 0);
    EXPECT_FALSE(receiver->error.empty());
    EXPECT_TRUE(log.Contains("POST http://127.0.0.1:"));
    receiver->release();
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpoken) {
    auto* receiver = new Receiver();
    Send("file:///etc/hostname", receiver);
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return receiver->calls == 1; }));
    EXPECT_FALSE(receiver->succeed);
    EXPECT_EQ(receiver->body, "");
    receiver->release();
}

}  // namespace
