// The dev server driven by the engine's own HTTP client, completions on the main thread, as the game's
// transport will: a start-up reply read by the engine's JSON reader, and injected faults as they arrive.
#include <gtest/gtest.h>

#include <thread>

#include "TestClient.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/io/JsonValue.h"
#include "engine/net/HttpClient.h"
#include "support/MainThreadPump.h"

namespace devserver_test {
namespace {

using devserver::Fault;

// Collects one reply. The callback copies the fields out because the test reads them after the
// response has been handled, and `done` tells the pump in Post that it may stop.
class Receiver : public eng::Ref {
public:
    void OnResponse(eng::HttpClient*, eng::HttpResponse* response) {
        done = true;
        code = response->getResponseCode();
        succeed = response->isSucceed();
        timedOut = response->isTimedOut();
        body.assign(response->getResponseData().begin(), response->getResponseData().end());
    }

    bool done = false;
    long code = 0;
    bool succeed = false;
    bool timedOut = false;
    std::string body;
};

class DevServerEngineClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Names this thread as the main one, the same thread that Post pumps, so that completions
        // run here and the tests can read the receiver without locking.
        eng::MainThreadQueue::instance().setMainThread();
        devserver::DevServerOptions options;
        options.contentDir = ServerContentDir();
        server = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(server->Start());
        client = std::make_unique<TestClient>(*server);
        // The HTTP client is shared by the whole process. A time-out changed by one test would
        // carry over to the next, so it is remembered here and put back in TearDown.
        previousTimeout = eng::HttpClient::instance()->getTimeoutForRead();
    }

    void TearDown() override {
        server->Stop();
        eng::HttpClient::instance()->setTimeoutForRead(previousTimeout);
    }

    // Posts one action through the engine client and pumps the main-thread queue until it completes.
    Receiver* Post(int action, const Members& members, const std::string& userId = "",
                   const std::string& networkId = "") {
        auto [path, form] = client->Build(action, members, userId, networkId);
        auto* receiver = new Receiver();
        // The fixture takes ownership before the request is sent, so the returned pointer stays
        // valid until the fixture is destroyed and the tests need not release it.
        receivers.emplace_back(receiver);
        auto* request = new eng::HttpRequest();
        request->setUrl(server->GetBaseUrl() + path);
        request->setRequestType(eng::HttpRequest::Type::Post);
        request->setRequestData(form.data(), form.size());
        request->setResponseCallback(receiver, eng::HttpResponseSelector(&Receiver::OnResponse));
        eng::HttpClient::instance()->send(request);
        request->release();
        testing_support::PumpMainThreadUntil([receiver] { return receiver->done; });
        return receiver;
    }

    // Receivers are reference counted, so the unique_ptr gives up its reference instead of
    // deleting the object outright.
    struct ReleaseRef {
        void operator()(eng::Ref* ref) const { ref->release(); }
    };

    std::unique_ptr<devserver::DevServer> server;
    std::unique_ptr<TestClient> client;
    std::vector<std::unique_ptr<Receiver, ReleaseRef>> receivers;
    int previousTimeout = 0;
};

TEST_F(DevServerEngineClientTest, StartUpReplyReadsAsAPlayer) {
    Receiver* answer = Post(0, {{"uuid", kSeedDevice}, {"ht", "1"}, {"pue", "1"}});
    // Checked first because the other fields keep their defaults until the callback has run, and
    // would give misleading failures.
    ASSERT_TRUE(answer->done);
    EXPECT_TRUE(answer->succeed);
    EXPECT_EQ(answer->code, 200);
    std::optional<std::string> json = client->OpenReply(answer->body);
    ASSERT_TRUE(json);
    eng::JsonValue reply;
    ASSERT_TRUE(eng::JsonValue::parse(*json, reply));
    ASSERT_TRUE(reply.isObject());
    EXPECT_EQ(reply.getName(0), "statusHeader") << "the status header comes first";
    EXPECT_EQ(reply.find("statusHeader")->find("dataStatus")->getString(), "ok");
    const eng::JsonValue* status = reply.find("status");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->find("id")->getString(), kSeedUserId);
    EXPECT_EQ(status->find("lv")->getNumber(), 12);
    EXPECT_EQ(reply.find("card")->getSize(), 40u);
}

TEST_F(DevServerEngineClientTest, FaultsArriveAsConfigured) {
    server->InjectFault(45, Fault::HttpStatus(503));
    Receiver* refused = Post(45, {}, kSeedUserId, kSeedNetworkId);
    EXPECT_EQ(refused->code, 503);
    EXPECT_FALSE(refused->succeed);

    server->InjectFault(45, Fault::MarkupPage());
    Receiver* markup = Post(45, {}, kSeedUserId, kSeedNetworkId);
    // A markup page arrives as a successful transfer. The first byte of the body is what tells it
    // from a real reply, not the HTTP result.
    EXPECT_TRUE(markup->succeed);
    ASSERT_FALSE(markup->body.empty());
    EXPECT_EQ(markup->body[0], '<');

    server->InjectFault(45, Fault::TruncatedBody());
    Receiver* truncated = Post(45, {}, kSeedUserId, kSeedNetworkId);
    EXPECT_TRUE(truncated->succeed);
    // A body cut short also counts as a successful transfer; the failure shows when the reply is
    // opened and yields no JSON.
    EXPECT_FALSE(client->OpenReply(truncated->body));

    server->InjectFault(45, Fault::ServerError(1013, "retry[BR]later"));
    Receiver* error = Post(45, {}, kSeedUserId, kSeedNetworkId);
    eng::JsonValue reply;
    // An unopened reply becomes empty text, which fails the parse assertion, where dereferencing
    // an empty optional would be undefined.
    ASSERT_TRUE(eng::JsonValue::parse(client->OpenReply(error->body).value_or(""), reply));
    EXPECT_EQ(reply.find("statusHeader")->find("errorCode")->getNumber(), 1013);
    EXPECT_EQ(reply.find("statusHeader")->find("errorMessage")->getString(), "retry[BR]later");

    // The read time-out runs out well before the 4 s delay ends. The callback must still run, so a
    // time-out reaches the game as a completed request with timedOut set and succeed false.
    eng::HttpClient::instance()->setTimeoutForRead(1);
    server->InjectFault(45, Fault::Delay(std::chrono::seconds(4)));
    Receiver* late = Post(45, {}, kSeedUserId, kSeedNetworkId);
    ASSERT_TRUE(late->done);
    EXPECT_TRUE(late->timedOut);
    EXPECT_FALSE(late->succeed);
}

}  // namespace
}  // namespace devserver_test
