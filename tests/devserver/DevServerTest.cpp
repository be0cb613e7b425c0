// The dev server started in-process and driven over loopback the way the game talks to it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestClient.h"
#include "app/CMD5.h"
#include "support/TestSupport.h"

namespace devserver_test {
namespace {

using devserver::DevServer;
using devserver::DevServerOptions;
using devserver::Fault;

constexpr uint32_t kNow = 1767229000;  // 2026-01-01 10:56:40 in Tokyo

// Options shared by the in-process tests. The fixed clock puts all requests of a test at one
// instant, so results that depend on the login day do not change with the time the test is run.
DevServerOptions TestOptions() {
    DevServerOptions options;
    options.contentDir = ServerContentDir();
    options.clock = [] { return kNow; };
    return options;
}

// Each test gets its own server, started from the seed content, so changes to players, faults and
// the request log do not leak between tests. The client is declared after the server it was built
// from and is therefore destroyed first.
class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<DevServer>(TestOptions());
        ASSERT_TRUE(server->Start());
        client = std::make_unique<TestClient>(*server);
    }

    // Sends as the seeded player, with the contents keyed by that player's network id. Start-up,
    // registration and transfer requests call client->Send without an identity instead.
    Answer SendAsSeedPlayer(int action, const Members& members = {}) {
        return client->Send(action, members, kSeedUserId, kSeedNetworkId);
    }

    std::unique_ptr<DevServer> server;
    std::unique_ptr<TestClient> client;
};

// Looks up a top-level block of the reply. A missing block, or a reply that is no object, gives a
// shared null value, so IsObject can be tested on the result; indexing that null or calling
// MemberCount on it would trip a RapidJSON assertion. A block that was found is a reference into
// the answer's document and is valid only as long as the answer.
const rapidjson::Value& Block(const Answer& answer, const char* key) {
    static const rapidjson::Value kNull;
    if (!answer.document.IsObject() || !answer.document.HasMember(key)) return kNull;
    return answer.document[key];
}

TEST_F(DevServerTest, ListensOnLoopbackAndStopsCleanly) {
    EXPECT_GT(server->GetPort(), 0);
    EXPECT_EQ(server->GetBaseUrl(), "http://127.0.0.1:" + std::to_string(server->GetPort()) + "/");
    EXPECT_TRUE(server->IsRunning());
    server->Stop();
    EXPECT_FALSE(server->IsRunning());
    // A second Stop on a stopped server has to be harmless.
    server->Stop();
    Answer answer = client->Send(46, {});
    // -1 stands for no HTTP answer at all, as opposed to an error status sent by the server.
    EXPECT_EQ(answer.status, -1);
}

TEST_F(DevServerTest, StartUpOfTheSeededDeviceReturnsItsPlayer) {
    // No user id or network id goes with this request: the device id in uuid is what leads the
    // server to the player.
    Answer answer = client->Send(0, {{"uuid", kSeedDevice},
                                     {"ht", "1"},
                                     {"pue", "1"},
                                     {"pi", ""},
                                     {"bn", "brand"},
                                     {"dn", "model"},
                                     {"ov", "14"}});
    ASSERT_EQ(answer.status, 200);
    // Fatal, because the blocks read below exist only in a reply that was deciphered and parsed.
    ASSERT_TRUE(answer.json) << "the reply does not decipher with the reply key";
    EXPECT_EQ(answer.DataStatus(), "ok");
    const auto& status = Block(answer, "status");
    ASSERT_TRUE(status.IsObject());
    EXPECT_STREQ(status["id"].GetString(), kSeedUserId);
    EXPECT_STREQ(status["na"].GetString(), "テスト船長");
    EXPECT_EQ(status["lv"].GetInt(), 12);
    EXPECT_EQ(status["us"].GetInt(), 40);
    EXPECT_TRUE(status["li"].IsString()) << "times travel as decimal text";
    EXPECT_EQ(Block(answer, "stup")["st"].GetInt(), 0);
    EXPECT_FALSE(answer.document.HasMember("ut")) << "a device with a network id keeps it";
    // Cards carry all ten deck positions; ships their numbered parts.
    const auto& card = Block(answer, "card")["0"];
    EXPECT_EQ(card["so"].GetInt(), 1);
    EXPECT_EQ(card["d0"].GetInt(), 0);
    EXPECT_EQ(card["d9"].GetInt(), -1);
    const auto& ship = Block(answer, "ship")["0"];
    EXPECT_EQ(ship["pc"].GetInt(), 3);
    EXPECT_STREQ(ship["p1"].GetString(), "pt0003");
    EXPECT_DOUBLE_EQ(ship["y1"].GetDouble(), -12.5);
    EXPECT_EQ(Block(answer, "item")["it0002"].GetInt(), 40);
    // Collection words: cards 1 to 14 and 21 set bits of word 0.
    uint32_t owned = 1u << 21;
    for (unsigned card = 1; card <= 14; ++card) owned |= 1u << card;
    // Bits 1 to 14 add up to 32766 and bit 21 is 2097152, so the word is sent as the text
    // "2129918".
    EXPECT_STREQ(Block(answer, "lib")["f0"].GetString(), std::to_string(owned).c_str());
    EXPECT_EQ(Block(answer, "quest")["0"]["o1"].GetInt(), 1);
    EXPECT_EQ(Block(answer, "quest")["0"]["o3"].GetInt(), -1);
    EXPECT_EQ(Block(answer, "ver")["rv"].GetInt(), 1);
}

// Follows one device through start-up, registration and login. Start-up creates the player and
// hands out its ids with st at 1; registration names the player, deals the first cards and brings
// st to 0. Requests after that carry the ids saved from the first reply.
TEST_F(DevServerTest, NewDeviceGetsAPlayerInTutorialAndANetworkId) {
    Answer first = client->Send(0, {{"uuid", "new-device"}, {"ht", "0"}, {"pue", "0"}});
    ASSERT_EQ(first.DataStatus(), "ok");
    EXPECT_EQ(Block(first, "stup")["st"].GetInt(), 1);
    std::string networkId = Block(first, "ut")["sc"].GetString();
    std::string userId = Block(first, "status")["id"].GetString();
    EXPECT_EQ(networkId.size(), 16u);
    EXPECT_NE(userId, kSeedUserId);

    // Registration still identifies the player by uuid alone, so it goes out without the ids just
    // received.
    Answer built = client->Send(29, {{"uuid", "new-device"}, {"na", "新しい船長"}, {"dt", "1"}, {"ht", "1"}});
    ASSERT_EQ(built.DataStatus(), "ok");
    EXPECT_STREQ(Block(built, "status")["na"].GetString(), "新しい船長");
    EXPECT_EQ(Block(built, "stup")["st"].GetInt(), 0);
    // Starter 1 and the four cards of the first gacha, as the client showed them.
    const rapidjson::Value& cards = Block(built, "card");
    // cd0005 is drawn twice and stays two separate cards, so five members are expected although
    // only four ids differ. The check is fatal because the loop reads members "0" to "4".
    ASSERT_EQ(cards.MemberCount(), 5u);
    const char* const expected[] = {"cd0087", "cd0005", "cd0012", "cd0005", "cd0003"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(cards[std::to_string(i).c_str()]["id"].GetString(), expected[i]) << i;

    // The registration is the first login day: the cycle's first bonus and the total calendar's day 1,
    // given once.
    ASSERT_EQ(Block(built, "lgb").MemberCount(), 2u);
    EXPECT_STREQ(Block(built, "lgb")["0"]["id"].GetString(), "it0001");
    EXPECT_EQ(Block(built, "lgb")["0"]["da"].GetInt(), 1);
    EXPECT_EQ(Block(built, "lgb")["1"]["ty"].GetInt(), 1);
    EXPECT_EQ(Block(built, "lgbl")["ty0da"].GetInt(), 1);
    EXPECT_EQ(Block(built, "lgbl")["ty1da"].GetInt(), 1);

    // From now on the new player's requests are keyed with its network id.
    Answer status = client->Send(45, {}, userId, networkId);
    EXPECT_EQ(status.DataStatus(), "ok");
    EXPECT_EQ(Block(status, "status")["id"].GetString(), userId);
    // The temporary answer lives until the end of this full expression, so the reference returned
    // by Block is still valid for MemberCount. The block itself must be present and empty: on a
    // null value MemberCount would assert.
    EXPECT_EQ(Block(client->Send(44, {}, userId, networkId), "lgb").MemberCount(), 0u)
        << "a login the same day gives nothing more";
    Answer again = client->Send(29, {{"uuid", "new-device"}, {"na", "別の船長"}, {"dt", "1"}, {"ht", "1"}});
    // Unlike a repeated login, which sends an empty lgb, a repeated registration leaves the block
    // out.
    EXPECT_FALSE(again.document.HasMember("lgb")) << "a second registration is no new login day";
}

// A device id is capped as names are: one of the cap's length still makes a player; a longer one (as a
// 100 KiB id) is refused with the error reply by each action that makes a player or moves one to a
// device, and the state stays as it was.
TEST_F(DevServerTest, ADeviceIdOverItsCapIsRefusedAndMakesOrMovesNoPlayer) {
    // Counts the players through WithState and copies the number out, so no reference to the state
    // is kept after the call.
    auto players = [this] {
        size_t count = 0;
        server->WithState([&](devserver::GameState& state) { count = state.GetPlayers().size(); });
        return count;
    };
    const size_t before = players();
    // Fetches a genuine transfer code first. Action 31 below then has the right user id and code,
    // which leaves the device id as the only reason to refuse it.
    Answer issued = SendAsSeedPlayer(30, {{"uuid", kSeedDevice}});
    ASSERT_TRUE(Block(issued, "trc").IsObject());
    const std::string code = Block(issued, "trc")["cd"].GetString();
    // One byte over the cap tests the boundary; 102400 bytes tests an id far beyond it.
    for (const std::string& device :
         {std::string(devserver::kMaxDeviceIdBytes + 1, 'd'), std::string(100 * 1024, 'd')}) {
        SCOPED_TRACE(device.size());
        // Actions 0 and 29 would make a player for the device; action 31 would move the seeded
        // player to it.
        const std::pair<int, Members> requests[] = {
            {0, {{"uuid", device}, {"ht", "0"}, {"pue", "0"}}},
            {29, {{"uuid", device}, {"na", "船長"}, {"dt", "1"}, {"ht", "0"}}},
            {31, {{"uuid", device}, {"uid", kSeedUserId}, {"cd", code}}},
        };
        for (const auto& [action, members] : requests) {
            SCOPED_TRACE(action);
            Answer answer = client->Send(action, members);
            EXPECT_EQ(answer.status, 200);
            EXPECT_EQ(answer.DataStatus(), "ng");
            EXPECT_EQ(answer.ErrorCode(), devserver::kErrorBadRequest);
        }
    }
    EXPECT_EQ(players(), before);
    server->WithState([](devserver::GameState& state) {
        EXPECT_EQ(state.FindByUserId(kSeedUserId)->deviceId, kSeedDevice) << "not moved";
    });
    Answer atCap = client->Send(0, {{"uuid", std::string(devserver::kMaxDeviceIdBytes, 'd')}, {"ht", "0"}});
    EXPECT_EQ(atCap.DataStatus(), "ok");
    // Exactly at the cap the id is accepted and one player is added, so the limit is inclusive,
    // and the unchanged count above was not due to a server that had stopped making players.
    EXPECT_EQ(players(), before + 1);
}

TEST_F(DevServerTest, RequestsOfAPlayerAreKeyedWithItsNetworkId) {
    // The value goes out as the text "3" and comes back in the status block as the number 3.
    Answer ok = SendAsSeedPlayer(15, {{"ke", "deck"}, {"pa", "3"}});
    ASSERT_EQ(ok.DataStatus(), "ok");
    EXPECT_EQ(Block(ok, "status")["de"].GetInt(), 3);

    // The user exists, but the contents were sealed with another key and cannot be opened. That is
    // a bad request, reported inside a reply with HTTP status 200.
    Answer wrongKey = client->Send(45, {}, kSeedUserId, "ffffffffffffffff");
    EXPECT_EQ(wrongKey.status, 200);
    EXPECT_EQ(wrongKey.DataStatus(), "ng");
    EXPECT_EQ(wrongKey.ErrorCode(), devserver::kErrorBadRequest);

    // Here no player matches the user id, which gives a code of its own, distinct from that of a
    // wrong key.
    Answer unknownUser = client->Send(45, {}, "99999999", kSeedNetworkId);
    EXPECT_EQ(unknownUser.ErrorCode(), devserver::kErrorUnknownPlayer);
}

TEST_F(DevServerTest, BrokenRequestsGetAnErrorReply) {
    struct Case {
        const char* path;
        std::string form;
        int code;
    };
    // A correct request for action 46. It is used twice: with an unknown path, where only the path
    // is at fault, and with title/info, where it must succeed.
    std::string sealed = UrlEncode::UrlEncode(client->SealRequest(46, "{\"acs\":\"46\"}", ""));
    // This is well-formed JSON, but acs is a number; member values have to be strings, and that
    // alone gets it refused.
    std::string notJson = UrlEncode::UrlEncode(client->SealRequest(46, "{\"acs\":46}", ""));
    // The acs inside the sealed contents must agree with the action of the path: title/info is
    // action 46, while this one says 0.
    std::string otherAction = UrlEncode::UrlEncode(client->SealRequest(46, "{\"acs\":\"0\"}", ""));
    // Each row is sent to the same running server. The last one is the control: it expects code 0
    // and shows that the server still answers correctly after all the broken requests.
    const Case cases[] = {
        {"no/such/action", "plf=Android&contents=" + sealed, devserver::kErrorUnknownAction},
        {"title/info", "plf=Android", devserver::kErrorBadRequest},
        {"title/info", "plf=Android&contents=%zz", devserver::kErrorBadRequest},
        {"title/info", "contents=bm90IGJsb2Nrcw%3D%3D", devserver::kErrorBadRequest},
        {"title/info", "contents=not-base64", devserver::kErrorBadRequest},
        {"title/info", "contents=" + notJson, devserver::kErrorBadRequest},
        {"title/info", "contents=" + otherAction, devserver::kErrorBadRequest},
        {"title/info", "contents=" + sealed, 0},
    };
    for (const Case& test : cases) {
        Answer answer = client->PostRaw(test.path, test.form);
        EXPECT_EQ(answer.status, 200) << test.form;
        ASSERT_TRUE(answer.json) << test.form;
        EXPECT_EQ(answer.ErrorCode(), test.code) << test.form;
        EXPECT_EQ(answer.DataStatus(), test.code ? "ng" : "ok") << test.form;
    }
    EXPECT_TRUE(server->IsRunning());
}

TEST_F(DevServerTest, OversizedBodiesAreRefused) {
    // 300 KiB is 307200 bytes. A body of this size is turned down with an HTTP status, not with
    // the game's error reply under status 200.
    std::string huge(300 * 1024, 'a');
    Answer answer = client->PostRaw("title/info", "contents=" + huge);
    EXPECT_EQ(answer.status, 413);
}

TEST_F(DevServerTest, AFullCardBoxUploadFitsTheFormLimit) {
    // 64 cards: twelve members each.
    constexpr int kCards = 64;
    // Gives the seeded player exactly 64 cards with serials 1000 to 1063, the serials that the
    // upload below names.
    server->WithState([](devserver::GameState& state) {
        devserver::Player* player = state.FindByUserId(kSeedUserId);
        ASSERT_NE(player, nullptr);
        player->cards.resize(kCards);
        for (int j = 0; j < kCards; ++j) player->cards[j].serial = 1000 + j;
    });
    // With two leading members and twelve for each of the 64 cards, the request carries 770
    // members.
    Members members = {{"dec", "2"}, {"cct", std::to_string(kCards)}};
    for (int j = 0; j < kCards; ++j) {
        std::string index = std::to_string(j);
        members.emplace_back("s" + index, std::to_string(1000 + j));
        // Odd indexes are locked, so card 63, checked at the end, must come out locked.
        members.emplace_back("l" + index, j % 2 ? "1" : "0");
        for (int k = 0; k < devserver::kDeckCount; ++k) {
            // Only deck 2 gets cards, the first five, each at the position equal to its index:
            // member "2d4" is "4", while "2d5" and the entries for the other decks are "-1".
            members.emplace_back(std::to_string(k) + "d" + index, k == 2 && j < 5 ? index : "-1");
        }
    }
    // Builds the form without sending it, to make sure that the request really exceeds the limit;
    // a smaller one would pass without testing anything.
    ASSERT_GT(client->Build(2, members, kSeedUserId, kSeedNetworkId).second.size(),
              8192u);  // over the HTTP library's own form limit
    Answer answer = SendAsSeedPlayer(2, members);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.DataStatus(), "ok");
    EXPECT_EQ(Block(answer, "card").MemberCount(), static_cast<unsigned>(kCards));
    server->WithState([](devserver::GameState& state) {
        devserver::Player* player = state.FindByUserId(kSeedUserId);
        // Reads the state directly, so the upload is shown to have been stored and not merely
        // echoed in the reply.
        EXPECT_TRUE(player->cards[63].locked);
        EXPECT_EQ(player->cards[4].decks[2], 4);
    });
}

TEST_F(DevServerTest, RequestJsonThatIsNotUtf8IsRefused) {
    size_t players = 0;
    server->WithState([&](devserver::GameState& state) { players = state.GetPlayers().size(); });
    // The bytes 0xff and 0xfe never occur in UTF-8. The request is sealed correctly, so the text
    // inside it is the only thing to refuse.
    Answer answer = client->Send(0, {{"uuid", "device-\xff\xfe"}, {"ht", "0"}, {"pue", "1"}});
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.DataStatus(), "ng");
    EXPECT_EQ(answer.ErrorCode(), devserver::kErrorBadRequest);
    std::vector<devserver::RequestRecord> log = server->GetRequestLog();
    // The refused request is logged as well, and it is the only one so far, which makes log[0] the
    // right record.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_FALSE(log[0].accepted);
    EXPECT_NE(log[0].error.find("UTF-8"), std::string::npos) << log[0].error;
    // The refusal must come before a player is made for the device.
    server->WithState([&](devserver::GameState& state) { EXPECT_EQ(state.GetPlayers().size(), players); });
    // Valid multi-byte text still passes.
    EXPECT_EQ(client->Send(0, {{"uuid", "端末-1"}, {"ht", "0"}, {"pue", "1"}}).DataStatus(), "ok");
}

// A loopback connection that sent the start of a request and then nothing more.
class StalledConnection {
public:
    // Connects and sends a header that stops in the middle of the Host line. Without the blank
    // line that ends a header the server has to keep waiting for more. A failure at any step
    // leaves mConnected false, which callers check before relying on the connection.
    explicit StalledConnection(int port) : mSocket(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        mConnected =
            mSocket >= 0 && connect(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        const char start[] = "POST /v10000/title/info HTTP/1.1\r\nHost: 127";
        // The terminating zero of the array is not sent, hence the minus one. A partial send
        // counts as not connected.
        mConnected =
            mConnected && send(mSocket, start, sizeof start - 1, 0) == static_cast<ssize_t>(sizeof start - 1);
    }
    ~StalledConnection() {
        if (mSocket >= 0) close(mSocket);
    }
    // The object owns its descriptor; a copy would close the same number twice, possibly after it
    // had been reused for another socket.
    StalledConnection(const StalledConnection&) = delete;
    StalledConnection& operator=(const StalledConnection&) = delete;
    bool IsConnected() const { return mConnected; }
    // One more byte of the request's header; false when the connection is gone.
    bool SendByte() const { return send(mSocket, "x", 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1; }
    // Whether the server has answered or closed, without waiting.
    bool IsDropped() const {
        char byte = 0;
        // Without waiting, recv gives 1 for a byte of an answer, 0 when the server has closed, and
        // -1 otherwise. EAGAIN or EWOULDBLOCK means that the connection is open and silent; other
        // errors, such as a reset, count as dropped.
        const ssize_t got = recv(mSocket, &byte, 1, MSG_DONTWAIT);
        return got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
    // Whether the server gave up on the request within `limit`: it answers 400 or closes.
    bool DroppedByServerWithin(std::chrono::milliseconds limit) const {
        // Splits the limit into whole seconds and microseconds: 2500 ms becomes 2 s and 500000 us.
        timeval wait{};
        wait.tv_sec = static_cast<time_t>(limit.count() / 1000);
        wait.tv_usec = static_cast<suseconds_t>(limit.count() % 1000 * 1000);
        setsockopt(mSocket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char byte = 0;
        // On a time-out recv returns -1, so the result is false; an answer byte or an orderly
        // close makes it true.
        return recv(mSocket, &byte, 1, 0) >= 0;
    }

private:
    int mSocket;
    bool mConnected = false;
};

TEST_F(DevServerTest, StalledConnectionsDoNotHoldUpAGoodRequest) {
    constexpr int kStalled = 64;
    std::vector<std::unique_ptr<StalledConnection>> stalled;
    for (int i = 0; i < kStalled; ++i) {
        stalled.push_back(std::make_unique<StalledConnection>(server->GetPort()));
        // Fatal, since a connection that never opened would occupy nothing and make the timing
        // below meaningless.
        ASSERT_TRUE(stalled.back()->IsConnected()) << i;
    }
    auto before = std::chrono::steady_clock::now();
    Answer answer = client->Send(46, {});
    auto took = std::chrono::steady_clock::now() - before;
    EXPECT_EQ(answer.DataStatus(), "ok");
    EXPECT_LT(took, std::chrono::seconds(1));
    // The short read time-out gives the stalled workers back (the library's default held them 5 s).
    EXPECT_TRUE(stalled.front()->DroppedByServerWithin(std::chrono::milliseconds(2500)));
}

// 100 clients that send a byte every half second would hold every worker for as long as they trickle;
// each is cut when its request has not arrived whole by the deadline, and good requests get through.
TEST_F(DevServerTest, TricklingClientsAreCutAtTheRequestDeadline) {
    constexpr int kTricklers = 100;
    constexpr auto kTrickleStep = std::chrono::milliseconds(500);
    // The connections are polled at this interval, so a recorded drop time can lag the real one by
    // about this much.
    constexpr auto kLook = std::chrono::milliseconds(50);
    constexpr auto kTrickleFor = std::chrono::seconds(6);  // bounds the test when nothing cuts them
    constexpr auto kDeadline = std::chrono::seconds(2);    // the server's, as documented
    std::vector<std::unique_ptr<StalledConnection>> tricklers;
    for (int i = 0; i < kTricklers; ++i) {
        tricklers.push_back(std::make_unique<StalledConnection>(server->GetPort()));
        ASSERT_TRUE(tricklers.back()->IsConnected()) << i;
    }
    const auto start = std::chrono::steady_clock::now();
    // The maximum duration marks a connection that is still open. If the server never cuts one,
    // the mark stays and fails the upper bound at the end.
    std::vector<std::chrono::steady_clock::duration> dropped(kTricklers,
                                                             std::chrono::steady_clock::duration::max());
    // Plays all 100 slow clients from one thread while the main thread sends good requests. It
    // alone touches dropped and the connections until the join, so they need no lock.
    std::thread trickle([&] {
        // Due times advance in fixed steps from start and not from the current time, so late
        // wake-ups do not stretch the rhythm.
        auto nextByte = start + kTrickleStep;
        for (auto now = start; now - start < kTrickleFor; now = std::chrono::steady_clock::now()) {
            const bool send = now >= nextByte;
            if (send) nextByte += kTrickleStep;
            int live = 0;
            for (int i = 0; i < kTricklers; ++i) {
                // Connections already cut keep their first recorded time and are not written to
                // again.
                if (dropped[i] != std::chrono::steady_clock::duration::max()) continue;
                // A drop shows either in the silent check or, when a byte is due, in a failed
                // send. Both record the time of this round.
                if (tricklers[i]->IsDropped() || (send && !tricklers[i]->SendByte())) {
                    dropped[i] = now - start;
                } else {
                    ++live;
                }
            }
            // Ends early once all connections are cut, so the full six seconds pass only when
            // something stays open.
            if (live == 0) return;
            std::this_thread::sleep_for(kLook);
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the tricklers hold the workers
    // The read time-out of 4 s is longer than the 2 s deadline, so a good request that has to wait
    // until the slow clients are cut can still succeed.
    TestClient patient(*server, std::chrono::seconds(4));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(patient.Send(46, {}).DataStatus(), "ok") << i;
    // Must come before dropped is read below, as the thread writes to it until then.
    trickle.join();
    for (int i = 0; i < kTricklers; ++i) {
        // start is taken after all the connections were opened, so the server's own count began
        // slightly earlier; the 100 ms allow for that. Together with the upper bound, a cut is
        // accepted from 1.9 s to 5 s.
        EXPECT_GE(dropped[i], kDeadline - std::chrono::milliseconds(100)) << i;
        // Slack for a loaded machine; a server that never cuts leaves them trickling past kTrickleFor.
        EXPECT_LE(dropped[i], kDeadline + std::chrono::seconds(3)) << i;
    }
}

TEST(DevServerLogTest, LogLinesEscapeBytesThatAreNotUtf8) {
    // Pairs of raw text and expected log text. Valid UTF-8 passes unchanged. Bytes of broken,
    // overlong or surrogate sequences and control characters become \x with two hex digits, so one
    // request cannot spread over several lines. A backslash is doubled, which keeps a literal
    // "\xff" in the input distinct from an escaped byte. The last raw string is given its length
    // of 8 because a zero byte lies inside it.
    const std::pair<std::string, std::string> cases[] = {
        {"plain /v10000/info?a=1", "plain /v10000/info?a=1"},
        {"端末-1", "端末-1"},
        {"bad \xff\xfe end", "bad \\xff\\xfe end"},
        {"cut \xe7\xab", "cut \\xe7\\xab"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"line\nbreak\x1b[31m", "line\\x0abreak\\x1b[31m"},
        {"back\\slash", "back\\\\slash"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
    };
    for (const auto& [raw, escaped] : cases) EXPECT_EQ(devserver::EscapeLogText(raw), escaped) << raw;
    devserver::RequestRecord record;
    record.httpStatus = 200;
    record.action = 0;
    record.path = "/v10000/\xff";
    record.json = {{"uuid", "device-\xff\xfe"}};
    record.error = "not \x80 UTF-8";
    // The escaping has to reach the path, the member values and the error text alike, so each of
    // them holds a bad byte here.
    EXPECT_EQ(devserver::FormatRequestLine(record),
              "200 action=0 /v10000/\\xff uuid=device-\\xff\\xfe refused: not \\x80 UTF-8");
}

// The transfer's ID and code never reach a printed line; other actions' members of those names do.
TEST(DevServerLogTest, LogLinesMaskTheTransferIdAndCode) {
    struct Case {
        int action;
        const char* line;
    };
    // The same members are formatted under three actions. 31 and 32 hide uid and cd but keep uuid
    // and ki; 33 is the control that prints all of them.
    for (const Case& c : {Case{31, "200 action=31 /v10000/p uuid=dev uid=*** cd=*** ki=1"},
                          Case{32, "200 action=32 /v10000/p uuid=dev uid=*** cd=*** ki=1"},
                          Case{33, "200 action=33 /v10000/p uuid=dev uid=10000002 cd=48213077 ki=1"}}) {
        devserver::RequestRecord record;
        record.httpStatus = 200;
        record.action = c.action;
        record.path = "/v10000/p";
        record.json = {{"uuid", "dev"}, {"uid", "10000002"}, {"cd", "48213077"}, {"ki", "1"}};
        EXPECT_EQ(devserver::FormatRequestLine(record), c.line);
    }
}

TEST_F(DevServerTest, LogKeepsDecodedMembersInOrder) {
    SendAsSeedPlayer(16, {{"ke", "ship"}, {"pa", "1"}});
    std::vector<devserver::RequestRecord> log = server->GetRequestLog();
    ASSERT_EQ(log.size(), 1u);
    const devserver::RequestRecord& record = log[0];
    EXPECT_EQ(record.action, 16);
    EXPECT_EQ(record.path, "/v10000/user/set");
    EXPECT_TRUE(record.accepted);
    EXPECT_EQ(record.httpStatus, 200);
    std::vector<std::string> names;
    for (const auto& member : record.json) names.push_back(member.first);
    // The two members of the test come first; the test client adds the other four to each request
    // after them.
    EXPECT_EQ(names, (std::vector<std::string>{"ke", "pa", "acs", "tms", "nnc", "aid"}));
    EXPECT_EQ(record.json[0].second, "ship");
    std::vector<std::string> fields;
    for (const auto& field : record.form) fields.push_back(field.first);
    // These are the fields of the outer form, in the order sent; contents is the sealed part from
    // which the members above were read.
    EXPECT_EQ(fields, (std::vector<std::string>{"uid", "plf", "ver", "rve", "contents"}));
    server->ClearRequestLog();
    EXPECT_TRUE(server->GetRequestLog().empty());
}

TEST_F(DevServerTest, InjectedFaultsArriveAsConfigured) {
    // A server error keeps HTTP status 200 and puts its code and message in statusHeader; the
    // action's normal blocks are left out.
    server->InjectFault(45, Fault::ServerError(1000, "no stamina"));
    Answer serverError = SendAsSeedPlayer(45);
    EXPECT_EQ(serverError.status, 200);
    EXPECT_EQ(serverError.ErrorCode(), 1000);
    EXPECT_STREQ(serverError.document["statusHeader"]["errorMessage"].GetString(), "no stamina");
    EXPECT_FALSE(serverError.document.HasMember("status"));
    // Other actions are not touched.
    EXPECT_EQ(SendAsSeedPlayer(42).DataStatus(), "ok");

    // No ClearFaults comes between these injections: the newest fault for an action is the one
    // that takes effect.
    server->InjectFault(45, Fault::HttpStatus(503));
    EXPECT_EQ(SendAsSeedPlayer(45).status, 503);

    server->InjectFault(45, Fault::MarkupPage());
    Answer markup = SendAsSeedPlayer(45);
    EXPECT_EQ(markup.status, 200);
    EXPECT_EQ(markup.body.front(), '<');

    // Ten bytes of the reply are too few to decipher, so the answer has a status and a body but no
    // JSON.
    server->InjectFault(45, Fault::TruncatedBody(10));
    Answer truncated = SendAsSeedPlayer(45);
    EXPECT_EQ(truncated.status, 200);
    EXPECT_EQ(truncated.body.size(), 10u);
    EXPECT_FALSE(truncated.json);

    Fault once = Fault::HttpStatus(500);
    once.times = 1;
    // Set and cleared before any request meets it, then set again. Just one failing request must
    // follow; a fault that survived the clear could spoil the second.
    server->InjectFault(devserver::kAnyAction, once);
    server->ClearFaults();
    server->InjectFault(devserver::kAnyAction, once);
    EXPECT_EQ(SendAsSeedPlayer(42).status, 500);
    EXPECT_EQ(SendAsSeedPlayer(42).status, 200) << "a fault given for one request is used up";
}

TEST_F(DevServerTest, DelayPastTheReadTimeOut) {
    server->InjectFault(46, Fault::Delay(std::chrono::seconds(3)));
    // Uses a client of its own with a 300 ms read time-out, a tenth of the injected delay, so it
    // gives up while the server is still holding the reply back.
    TestClient impatient(*server, std::chrono::milliseconds(300));
    Answer late = impatient.Send(46, {});
    EXPECT_EQ(late.status, -1) << "the client gave up before the reply";
    // Stopping cuts the delayed reply short instead of waiting for it.
    auto before = std::chrono::steady_clock::now();
    server->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3));
}

// Resources are requested with plain HTTP, without sealed contents. The last part of the path is
// the MD5 hex digest of the file's name, so a name or folder from the request is not used to reach
// a file.
TEST(DevServerResourceTest, ServesFilesByTheDigestOfTheirName) {
    testing_support::TempDir directory;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the server starts.
    std::ofstream(directory.File("00100.txt")) << "set_a.zip\r\nset_b.zip\n";
    DevServerOptions options = TestOptions();
    options.resourceDir = directory.GetPath();
    DevServer server(options);
    ASSERT_TRUE(server.Start());
    // Built after the start: a miss reads the directory again.
    std::ofstream(directory.File("filelist100.xtb"), std::ios::binary) << std::string("\x01\x00\x02", 3);

    httplib::Client client("127.0.0.1", server.GetPort());
    auto list = client.Get(("/res/" + CMD5::HexDigest("00100.txt")).c_str());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->status, 200);
    EXPECT_EQ(list->body, "set_a.zip\r\nset_b.zip\n");
    auto table = client.Get(("/res/" + CMD5::HexDigest("filelist100.xtb")).c_str());
    // The length is given explicitly on both sides of this check because the data has a zero byte
    // in the middle, where a C string would end.
    ASSERT_TRUE(table);
    EXPECT_EQ(table->body, std::string("\x01\x00\x02", 3));
    // A digest that belongs to no file, and two percent-encoded paths that lead out of the folder.
    // None of them equals the digest of a served name, so all get 404.
    for (const char* missing :
         {"/res/0123456789abcdef0123456789abcdef", "/res/..%2Fstate.json", "/res/%2Fetc%2Fpasswd"}) {
        auto answer = client.Get(missing);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 404) << missing;
    }
    std::vector<devserver::RequestRecord> log = server.GetRequestLog();
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(log[0].accepted);

    // Resource requests take their own faults only.
    Fault unavailable = Fault::HttpStatus(503);
    unavailable.times = 1;
    // Two faults are set, but the resource one lasts for a single request. The second request then
    // returning 200 shows that the fault for any action does not apply to resources.
    server.InjectFault(devserver::kResourceRequests, unavailable);
    server.InjectFault(devserver::kAnyAction, Fault::HttpStatus(500));
    std::string path = "/res/" + CMD5::HexDigest("00100.txt");
    EXPECT_EQ(client.Get(path.c_str())->status, 503);
    EXPECT_EQ(client.Get(path.c_str())->status, 200);
}

TEST(DevServerStartTest, BrokenSeedIsRefused) {
    testing_support::TempDir directory;
    // The JSON parses, but the player's status and the new-player template are empty, so the
    // refusal comes from checking the content and not from a syntax error.
    std::ofstream(directory.File("state.json")) << "{\"players\": [ {\"status\": {}} ], \"newPlayer\": {}}";
    DevServerOptions options;
    options.contentDir = directory.GetPath();
    // Created before Start, so that it is in place when the errors are logged.
    testing_support::LogCapture capture;
    DevServer server(options);
    EXPECT_FALSE(server.Start());
    EXPECT_TRUE(capture.HasErrors());
    // The port stays 0 when the start fails.
    EXPECT_EQ(server.GetPort(), 0);
}

}  // namespace
}  // namespace devserver_test
