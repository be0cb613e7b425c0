// The devserver program: prints the port it listens on, answers, and stops on SIGTERM.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <string>

#include <httplib.h>

#include "TestClient.h"

namespace {

TEST(DevServerProgramTest, PrintsItsPortAndStopsOnTerm) {
    std::string program = devserver_test::DevServerProgram().string();
    std::string content = devserver_test::ServerContentDir().string();
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execl(program.c_str(), program.c_str(), "--port", "0", "--content", content.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    FILE* lines = fdopen(output[0], "r");
    ASSERT_NE(lines, nullptr);
    char line[256] = {};
    ASSERT_NE(fgets(line, sizeof(line), lines), nullptr) << "no port printed";
    int port = std::atoi(line);
    EXPECT_GT(port, 0);

    httplib::Client client("127.0.0.1", port);
    auto answer = client.Post("/v10000/title/info", "contents=broken", "application/x-www-form-urlencoded");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    ASSERT_NE(fgets(line, sizeof(line), lines), nullptr) << "no request line printed";
    EXPECT_NE(std::string(line).find("/v10000/title/info"), std::string::npos) << line;

    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    fclose(lines);
}

}  // namespace
