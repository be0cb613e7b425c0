#include "engine/net/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <thread>

#include "engine/base/MainThreadQueue.h"
#include "support/TestSupport.h"

namespace {

using eng::HttpClient;
using eng::HttpRequest;
using eng::HttpResponse;

// Longest a test waits for a completion; a transfer that needs longer is a failure.
constexpr auto kPumpLimit = std::chrono::seconds(15);
constexpr size_t kBigBodyBytes = 1 << 20;

// The completion target: records what arrived and on which thread.
class Receiver : public eng::Ref {
public:
    void OnResponse(HttpClient* client, HttpResponse* response) {
        ++calls;
        onMainThread = eng::MainThreadQueue::Instance().IsMainThread();
        code = response->GetResponseCode();
        succeed = response->IsSucceed();
        timedOut = response->IsTimedOut();
        body.assign(response->GetResponseData().begin(), response->GetResponseData().end());
        error = response->GetErrorBuffer();
        tag = response->GetRequest()->GetTag();
        fromClient = client == HttpClient::GetInstance();
    }

    int calls = 0;
    bool onMainThread = false;
    long code = -1;
    bool succeed = false;
    bool timedOut = false;
    std::string body;
    std::string error;
    std::string tag;
    bool fromClient = false;
};

template <class Condition>
bool PumpUntil(Condition condition) {
    const auto end = std::chrono::steady_clock::now() + kPumpLimit;
    while (!condition() && std::chrono::steady_clock::now() < end) {
        eng::MainThreadQueue::Instance().RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::MainThreadQueue::Instance().SetMainThread();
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
            mReleased.wait_for(lock, kPumpLimit, [this] { return mReleaseSlow; });
            res.set_content("late", "text/plain");
        });
        // One request per connection, so stopping the server never waits for an idle kept-alive one.
        mServer.set_keep_alive_max_count(1);
        mPort = mServer.bind_to_any_port("127.0.0.1");
        ASSERT_GT(mPort, 0);
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        ASSERT_TRUE(PumpUntil([this] { return mServer.is_running(); }));
        mPreviousTimeout = HttpClient::GetInstance()->GetTimeoutForRead();
    }

    void TearDown() override {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mReleaseSlow = true;
        }
        mReleased.notify_all();
        mServer.stop();
        mThread.join();
        HttpClient::GetInstance()->SetTimeoutForRead(mPreviousTimeout);
        HttpClient::GetInstance()->ResetProgress();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(mPort) + path;
    }

    // Sends one request to `receiver` and drops the local reference, as the game's transport does.
    void Send(const std::string& url, Receiver* receiver, HttpRequest::Type type = HttpRequest::Type::Get,
              const std::string& body = {}, const std::string& tag = {}) {
        auto* request = new HttpRequest();
        request->SetUrl(url);
        request->SetRequestType(type);
        request->SetRequestData(body.data(), body.size());
        request->SetTag(tag);
        request->SetResponseCallback(receiver, eng::HttpResponseSelector(&Receiver::OnResponse));
        HttpClient::GetInstance()->Send(request);
        request->release();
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
};

TEST_F(HttpClientTest, GetAndPostCompleteOnTheMainThread) {
    auto* get = new Receiver();
    auto* post = new Receiver();
    Send(Url("/hello"), get, HttpRequest::Type::Get, {}, "greeting");
    Send(Url("/echo"), post, HttpRequest::Type::Post, "user=%E6%B5%B7&pass=a%2Bb", "form");
    EXPECT_EQ(get->calls, 0) << "nothing is delivered before the main thread runs its queue";
    ASSERT_TRUE(PumpUntil([&] { return get->calls && post->calls; }));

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
    EXPECT_EQ(HttpClient::GetInstance()->GetInFlightCount(), 0u);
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
        ASSERT_TRUE(PumpUntil([&] { return receiver->calls == 1; })) << c.path;
        EXPECT_EQ(receiver->code, c.code) << c.path;
        EXPECT_FALSE(receiver->succeed) << c.path;
        EXPECT_EQ(receiver->error, "HTTP status " + std::to_string(c.code));
        EXPECT_TRUE(log.Contains("GET " + Url(c.path) + " failed: HTTP status " + std::to_string(c.code)));
        receiver->release();
    }
    EXPECT_EQ(mHelloHits, 0) << "the redirect was not followed";
}

TEST_F(HttpClientTest, ReadTimeOutEndsASlowTransfer) {
    HttpClient* client = HttpClient::GetInstance();
    EXPECT_EQ(client->GetTimeoutForRead(), HttpClient::kDefaultReadTimeoutSeconds);
    client->SetTimeoutForRead(1);
    EXPECT_EQ(client->GetTimeoutForRead(), 1);
    client->SetTimeoutForRead(0);  // refused: stays 1
    EXPECT_EQ(client->GetTimeoutForRead(), 1);

    testing_support::LogCapture log;
    auto* receiver = new Receiver();
    Send(Url("/slow?key=secret"), receiver);
    ASSERT_TRUE(PumpUntil([&] { return receiver->calls == 1; }));
    EXPECT_TRUE(receiver->timedOut);
    EXPECT_FALSE(receiver->succeed);
    EXPECT_EQ(receiver->code, 0);
    EXPECT_NE(receiver->error.find("timed out"), std::string::npos) << receiver->error;
    EXPECT_TRUE(log.Contains("GET " + Url("/slow") + " failed"));
    EXPECT_FALSE(log.Contains("secret")) << "queries are not logged";
    receiver->release();
}

TEST_F(HttpClientTest, ProgressReachesOneAndCanBeReset) {
    HttpClient* client = HttpClient::GetInstance();
    client->ResetProgress();
    EXPECT_EQ(client->GetProgress(), 0.0f);
    auto* receiver = new Receiver();
    Send(Url("/big"), receiver);
    ASSERT_TRUE(PumpUntil([&] { return receiver->calls == 1; }));
    EXPECT_EQ(receiver->body.size(), kBigBodyBytes);
    EXPECT_EQ(client->GetProgress(), 1.0f);
    client->ResetProgress();
    EXPECT_EQ(client->GetProgress(), 0.0f);
    receiver->release();
}

TEST_F(HttpClientTest, ClearedTargetGetsNoCompletionButTheTransferRuns) {
    auto* receiver = new Receiver();
    auto* request = new HttpRequest();
    request->SetUrl(Url("/hello"));
    request->SetResponseCallback(receiver, eng::HttpResponseSelector(&Receiver::OnResponse));
    EXPECT_EQ(receiver->getReferenceCount(), 2u);
    HttpClient::GetInstance()->Send(request);
    request->ClearResponseCallback();
    EXPECT_EQ(receiver->getReferenceCount(), 1u);
    EXPECT_EQ(request->GetTarget(), nullptr);
    ASSERT_TRUE(PumpUntil([] { return HttpClient::GetInstance()->GetInFlightCount() == 0; }));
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
    ASSERT_TRUE(PumpUntil([&] { return receiver->calls == 1; }));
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
    ASSERT_TRUE(PumpUntil([&] { return receiver->calls == 1; }));
    EXPECT_FALSE(receiver->succeed);
    EXPECT_EQ(receiver->body, "");
    receiver->release();
}

}  // namespace
