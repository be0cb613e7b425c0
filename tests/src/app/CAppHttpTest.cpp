// The game's HTTP client against a loopback server: URL joining, the body only for a successful 200,
// the reply limits of the settings, downloads streamed to a file, a callback that chains the next
// request, cancel, and the two server singletons.
#include "app/CAppHttp.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/CAppSettings.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "support/MainThreadPump.h"
#include "support/TestSupport.h"

namespace {

// Holds a copy of what the callback received, so the checks can run after the reply is gone.
// nullBody is kept apart because an empty string could not tell a null body from an empty one.
struct Completion {
    bool nullBody = true;
    std::string body;
    size_t length = 0;
    int status = 0;
};

class Receiver : public IAppHttpCallback {
public:
    // The body is copied by its length, and a null pointer is never passed to assign.
    void OnDone(const char* body, size_t length, int status, eng::HttpResponse*) {
        Completion done;
        done.nullBody = body == nullptr;
        if (body != nullptr) done.body.assign(body, length);
        done.length = length;
        done.status = status;
        completions.push_back(done);
        if (chain) {
            // Cleared before the request starts, so the chained reply does not start a third one.
            chain = false;
            http->Get("hello", CAppHttp::CCallback::create(this, &Receiver::OnDone));
        }
    }

    std::vector<Completion> completions;
    CAppHttp* http = nullptr;
    bool chain = false;
};

// Each test gets its own server on its own thread and its own client. Completions are waited for
// by pumping the main thread, so the callbacks run between the checks of a test.
class CAppHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::MainThreadQueue::instance().setMainThread();
        mServer.Get("/api/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        // This is the path that "/api" and "hello" make when nothing is put between them. It
        // answers with its own text, so the joining test can tell it from "/api/hello".
        mServer.Get("/apihello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("joined", "text/plain");
        });
        // The brackets show that the reply was made from the posted body, which must arrive whole.
        mServer.Post("/api/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("[" + req.body + "]", "text/plain");
        });
        mServer.Get("/api/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        mServer.Get("/api/empty", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("", "text/plain");
        });
        mServer.Get("/api/kilobyte", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1024, 'k'), "application/octet-stream");
        });
        // The delay leaves time for a test to cancel while the transfer is still running.
        mServer.Get("/api/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            res.set_content("late", "text/plain");
        });
        mServer.set_keep_alive_max_count(1);  // a stop must not wait out idle connections
        // The port is chosen by the system and must be known before the base address can be built.
        // Binding therefore happens here, and only the blocking listen call goes to the thread.
        mPort = mServer.bind_to_any_port("127.0.0.1");
        ASSERT_GT(mPort, 0);
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        // Requests must not start before the server is listening.
        ASSERT_TRUE(testing_support::PumpMainThreadUntil([this] { return mServer.is_running(); }));
        // The closing slash belongs to the base, since paths are appended as they are.
        mBase = "http://127.0.0.1:" + std::to_string(mPort) + "/api/";
        // The reference that comes with new is the one TearDown releases.
        mHttp = new CAppHttp();
        mHttp->Initialize(mBase.c_str());
        mReceiver.http = mHttp;
    }

    void TearDown() override {
        CAppSettings::Instance().ResetToDefaults();
        // Cancelling first keeps a late completion from reaching the receiver while the fixture is
        // taken apart.
        mHttp->Cancel();
        mHttp->release();
        // Stopping the server makes the listen call return, so join can finish. A thread that is
        // still joinable when destroyed would end the whole process.
        mServer.stop();
        mThread.join();
        eng::AutoreleasePool::current().drain();
    }

    // Makes a new callback for each request, bound to the one receiver of the fixture.
    CAppHttp::CCallback* Callback() { return CAppHttp::CCallback::create(&mReceiver, &Receiver::OnDone); }

    httplib::Server mServer;
    std::thread mThread;
    int mPort = 0;
    std::string mBase;
    CAppHttp* mHttp = nullptr;
    Receiver mReceiver;
};

TEST_F(CAppHttpTest, TheBodyArrivesOnlyForASuccessfulOk) {
    struct Case {
        const char* path;
        bool post;
        int status;
        const char* body;  // null: no body handed over
    };
    const Case cases[] = {
        {"hello", false, 200, "hello world"},
        {"echo", true, 200, "[a=1&b=2]"},
        {"missing", false, 404, nullptr},  // the server's own text is not handed over
        {"empty", false, 200, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The cases share one receiver, so what the case before left behind would end the wait at
        // once.
        mReceiver.completions.clear();
        if (c.post) {
            mHttp->Post(c.path, "a=1&b=2", Callback());
        } else {
            mHttp->Get(c.path, Callback());
        }
        ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return !mReceiver.completions.empty(); }));
        const Completion& done = mReceiver.completions.front();
        EXPECT_EQ(done.status, c.status);
        // The null check covers two different cases: a 404, whose text is held back, and a 200
        // with nothing in it, which also arrives as null with length 0.
        EXPECT_EQ(done.nullBody, c.body == nullptr);
        EXPECT_EQ(done.body, c.body != nullptr ? c.body : "");
        EXPECT_EQ(done.length, c.body != nullptr ? std::strlen(c.body) : 0u);
        EXPECT_FALSE(mHttp->IsBusy());
    }
}

TEST_F(CAppHttpTest, RepliesPastTheSettingsLimitsFailWithStatusMinusOne) {
    testing_support::TempDir writable;
    // The destructor puts the old path back even if an ASSERT leaves the test early. The member
    // takes the path before it is changed below.
    struct WritableBack {
        std::string path = eng::FileUtils::instance()->getWritablePath();
        ~WritableBack() { eng::FileUtils::instance()->setWritablePath(path); }
    } back;
    eng::FileUtils::instance()->setWritablePath(writable.GetPath().string() + "/");
    // The reply has 1024 bytes, so both limits are one byte too small.
    CAppSettings::Instance().mMaxReplyBytes = 1023;
    CAppSettings::Instance().mMaxDownloadBytes = 1023;
    testing_support::LogCapture log;
    mHttp->Get("kilobyte", Callback());
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return mReceiver.completions.size() == 1; }));
    mHttp->GetToFile("kilobyte", "k.bin", Callback());
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return mReceiver.completions.size() == 2; }));
    // Both requests report -1 instead of the 200 that the server sent.
    for (const Completion& done : mReceiver.completions) {
        EXPECT_EQ(done.status, -1);
        EXPECT_TRUE(done.nullBody);
    }
    EXPECT_TRUE(log.Contains("reply larger than 1023 bytes"));
    // The failed download must not leave a file under the target name.
    EXPECT_FALSE(std::filesystem::exists(writable.File("k.bin")));

    // The two limits are apart: the download limit lets the file through, the reply limit still holds.
    mReceiver.completions.clear();
    // Exactly the size of the reply: a body as large as the limit still passes. The reply limit
    // stays at 1023, so the plain Get further down fails again.
    CAppSettings::Instance().mMaxDownloadBytes = 1024;
    mHttp->GetToFile("kilobyte", "k.bin", Callback());
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return mReceiver.completions.size() == 1; }));
    EXPECT_EQ(mReceiver.completions[0].status, 200);
    EXPECT_TRUE(mReceiver.completions[0].nullBody) << "the body went to the file";
    std::ifstream file(writable.File("k.bin"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), std::string(1024, 'k'));
    mHttp->Get("kilobyte", Callback());
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return mReceiver.completions.size() == 2; }));
    EXPECT_EQ(mReceiver.completions[1].status, -1);
}

TEST_F(CAppHttpTest, BaseAndPathAreJoinedWithoutASeparator) {
    std::string bare = "http://127.0.0.1:" + std::to_string(mPort) + "/api";
    mHttp->ChangeServer(bare.c_str());
    // The address becomes "/apihello". A client that added a slash would get "hello world" instead
    // of "joined".
    mHttp->Get("hello", Callback());
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return !mReceiver.completions.empty(); }));
    EXPECT_EQ(mReceiver.completions.front().body, "joined");
}

TEST_F(CAppHttpTest, ACallbackMayStartTheNextRequest) {
    // The second completion shows that a request begun inside the callback is not lost when the
    // first one is finished off.
    mReceiver.chain = true;
    mHttp->Get("missing", Callback());
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return mReceiver.completions.size() == 2; }));
    EXPECT_EQ(mReceiver.completions[0].status, 404);
    EXPECT_EQ(mReceiver.completions[1].body, "hello world");
    EXPECT_FALSE(mHttp->IsBusy());
}

TEST_F(CAppHttpTest, ACancelledRequestNeverCompletes) {
    mHttp->Cancel();  // nothing in flight: nothing happens
    auto* callback = Callback();
    // The extra reference keeps the callback alive after the cancel, so its count can still be
    // read.
    callback->retain();
    mHttp->Get("slow", callback);
    EXPECT_EQ(callback->getReferenceCount(), 3u);  // ours, the pool's and the request's
    mHttp->Cancel();
    // Cancel gives up the reference held by the request at once, without waiting for the transfer.
    EXPECT_EQ(callback->getReferenceCount(), 2u);
    callback->release();
    EXPECT_FALSE(mHttp->IsBusy());
    // The transfer runs on and its completion is dropped by the engine client.
    ASSERT_TRUE(testing_support::PumpMainThreadUntil(
        [] { return eng::HttpClient::instance()->getInFlightCount() == 0; }));
    // Checked only when no transfer is in flight, because a completion that came later would slip
    // past this line.
    EXPECT_TRUE(mReceiver.completions.empty());
    // The object still takes new requests.
    mHttp->Get("hello", Callback());
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return !mReceiver.completions.empty(); }));
    EXPECT_EQ(mReceiver.completions.front().body, "hello world");
}

TEST_F(CAppHttpTest, ReadTimeoutReturnsThePreviousValue) {
    // The setter writes to the shared engine client and returns the old value. The test puts that
    // value back, or later tests would run with 600.
    int original = CAppHttp::ReadTimeout(600);
    EXPECT_EQ(CAppHttp::ReadTimeout(original), 600);
    EXPECT_EQ(eng::HttpClient::instance()->getTimeoutForRead(), original);
}

// Creating a server also sets the singleton pointer, and destroying it clears the pointer. No
// request is made, so the addresses need not exist.
TEST(CAppHttpServers, EachServerIsASingletonUntilItGoes) {
    CApplicationServer* app = CApplicationServer::create("http://a/");
    CResourceServer* res = CResourceServer::create("http://r/");
    ASSERT_NE(app, nullptr);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(TSingleton<CApplicationServer>::mpInstance, app);
    EXPECT_EQ(TSingleton<CResourceServer>::mpInstance, res);
    EXPECT_STREQ(app->GetBaseAddress(), "http://a/");
    eng::AutoreleasePool::current().drain();
    // Draining takes away the pool's reference. The one left belongs to the singleton, so the
    // releases below destroy both servers.
    EXPECT_EQ(app->getReferenceCount(), 1u);  // the singleton's own
    app->release();
    res->release();
    EXPECT_EQ(TSingleton<CApplicationServer>::mpInstance, nullptr);
    EXPECT_EQ(TSingleton<CResourceServer>::mpInstance, nullptr);
}

}  // namespace
