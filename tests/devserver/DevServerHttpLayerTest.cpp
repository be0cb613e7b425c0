// What the dev server's HTTP layer answers by itself (no such path, a malformed request, a body over the
// limit) is logged like every other request, each logged request says what its reply said, and a
// client that sends half a request does not hold up Stop.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "TestClient.h"

namespace devserver_test {
namespace {

// A loopback connection that sends `bytes` and stays open; -1 when it cannot connect.
int SendRaw(int port, const std::string& bytes) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        send(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

// Reads what the server answers on `fd` until it closes the connection.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[1024];
    ssize_t got = 0;
    while ((got = recv(fd, buffer, sizeof(buffer), 0)) > 0) text.append(buffer, static_cast<size_t>(got));
    return text;
}

devserver::DevServerOptions Options() {
    devserver::DevServerOptions options;
    options.contentDir = ServerContentDir();
    return options;
}

TEST(DevServerHttpLayerTest, EveryAnswerIsLoggedWithWhatItSaid) {
    std::atomic<int> lines{0};
    devserver::DevServerOptions options = Options();
    options.onRequest = [&lines](const devserver::RequestRecord&) { ++lines; };
    devserver::DevServer server(options);
    ASSERT_TRUE(server.Start());
    TestClient client(server);
    httplib::Client http("127.0.0.1", server.GetPort());

    EXPECT_EQ(client.Send(46, {}).status, 200);
    EXPECT_EQ(client.PostRaw("title/info", "contents=not-base64").status, 200);
    // The answers of the HTTP layer itself are logged after they go out, each from the thread that
    // served it: wait for each one's line (up to 10 s on a loaded machine) before the next request, so
    // that the log keeps the order of the requests.
    auto waitForLines = [&](size_t count) {
        for (int i = 0;
             i < 1000 && (server.GetRequestLog().size() < count || lines.load() < static_cast<int>(count));
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    auto missing = http.Get("/nothing/here");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    waitForLines(3);
    EXPECT_EQ(client.PostRaw("title/info", "contents=" + std::string(300 * 1024, 'a')).status, 413);
    waitForLines(4);
    int garbage = SendRaw(server.GetPort(), "GARBAGE\r\n\r\n");
    ASSERT_GE(garbage, 0);
    EXPECT_NE(ReadAll(garbage).find(" 400 "), std::string::npos);
    close(garbage);

    // Likewise the 400's line, and the callback runs after the log line.
    waitForLines(5);
    std::vector<devserver::RequestRecord> log = server.GetRequestLog();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(lines.load(), 5);
    EXPECT_EQ(log[0].dataStatus, "ok");
    EXPECT_EQ(log[0].errorCode, 0);
    EXPECT_EQ(log[1].dataStatus, "ng");
    EXPECT_EQ(log[1].errorCode, devserver::kErrorBadRequest);
    EXPECT_FALSE(log[1].errorMessage.empty());
    struct Expected {
        int status;
        const char* path;
        const char* error;
    };
    const Expected unserved[] = {{404, "/nothing/here", "no such path"},
                                 {413, "/v10000/title/info", "body over 262144 bytes"},
                                 {400, "", "malformed HTTP request"}};
    for (size_t i = 0; i < std::size(unserved); ++i) {
        const devserver::RequestRecord& record = log[2 + i];
        EXPECT_EQ(record.httpStatus, unserved[i].status);
        EXPECT_EQ(record.path, unserved[i].path);
        EXPECT_EQ(record.error, unserved[i].error);
        EXPECT_EQ(record.action, -1);
        EXPECT_TRUE(record.dataStatus.empty());
    }
}

TEST(DevServerHttpLayerTest, AHalfSentRequestDoesNotHoldUpStop) {
    devserver::DevServer server(Options());
    ASSERT_TRUE(server.Start());
    int halfBody =
        SendRaw(server.GetPort(),
                "POST /v10000/title/info HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\nabc");
    int halfLine = SendRaw(server.GetPort(), "POST /v100");
    ASSERT_GE(halfBody, 0);
    ASSERT_GE(halfLine, 0);
    // Long enough for the server to take both connections and start reading them.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto before = std::chrono::steady_clock::now();
    server.Stop();
    // Waiting for the HTTP layer's read time-out (a second) would take about 900 ms more; cutting the
    // reads ends Stop at once. The bound leaves room for a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(850));
    EXPECT_FALSE(server.IsRunning());
    close(halfBody);
    close(halfLine);
}

}  // namespace
}  // namespace devserver_test
