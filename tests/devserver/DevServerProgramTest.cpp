// The devserver program: started from any folder it finds its content, prints the port it listens on
// and a line per request saying what came back, and stops on SIGTERM; bad options exit with 2 and say
// what was wrong.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <string>

#include <httplib.h>

#include "TestClient.h"
#include "support/TestSupport.h"

namespace {

// Runs the real executable in a child process and reads its standard output through a pipe. Port
// and log lines are read in the order they are printed, one fgets for each expected line.
TEST(DevServerProgramTest, StartedElsewhereItPrintsItsPortAndEachAnswerAndStopsOnTerm) {
    std::string program = devserver_test::DevServerProgram().string();
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        // After dup2 the child needs only descriptor 1; the two original pipe ends would otherwise
        // stay open in the program.
        close(output[1]);
        // Far from the sources: the default content must not depend on the working folder.
        if (chdir("/") != 0) _exit(126);
        // Port 0 lets the system choose a free port, which is why the first printed line has to be
        // read. execl returns only on failure, and _exit then ends the child without running the
        // test process's exit handlers.
        execl(program.c_str(), program.c_str(), "--port", "0", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With this copy of the write end still open, fgets would never see end of file if the child
    // died early, and the test would hang.
    close(output[1]);
    FILE* lines = fdopen(output[0], "r");
    ASSERT_NE(lines, nullptr);
    char line[512] = {};
    ASSERT_NE(fgets(line, sizeof(line), lines), nullptr) << "no port printed";
    // Text that is not a number gives 0, which the next check rejects.
    int port = std::atoi(line);
    EXPECT_GT(port, 0);

    httplib::Client client("127.0.0.1", port);
    auto answer = client.Post("/v10000/title/info", "contents=broken", "application/x-www-form-urlencoded");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    ASSERT_NE(fgets(line, sizeof(line), lines), nullptr) << "no request line printed";
    // rfind with position 0 matches only at the start, so the line may go on after this prefix.
    EXPECT_EQ(std::string(line).rfind("200 action=-1 /v10000/title/info -> dataStatus=ng errorCode=500", 0),
              0u)
        << line;
    auto missing = client.Get("/favicon.ico");
    ASSERT_TRUE(missing);
    ASSERT_NE(fgets(line, sizeof(line), lines), nullptr) << "no line for the 404";
    EXPECT_EQ(std::string(line), "404 action=-1 /favicon.ico refused: no such path\n");

    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False if the signal itself had killed the process, so this shows that the program handles
    // SIGTERM and exits by itself.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    fclose(lines);
}

TEST(DevServerProgramTest, BadOptionsExitWithTwoNamingTheProblem) {
    testing_support::TempDir dir;
    const std::string nowhere = dir.File("nowhere");
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"--bogus", "unknown option \"--bogus\""},
        {"8080", "unknown option \"8080\""},
        {"--port", "--port needs a value"},
        {"--port http", "--port wants a number from 0 to 65535, not \"http\""},
        {"--port 70000", "--port wants a number from 0 to 65535, not \"70000\""},
        {"--port -1", "--port wants a number from 0 to 65535"},
        {"--content " + nowhere, "no \"state.json\" in \"" + nowhere + "\" (--content)"},
        {"--resources " + nowhere, "no folder \"" + nowhere + "\" (--resources)"},
    };
    for (const Case& c : cases) {
        // The shell merges standard error into the pipe, so the message is found whichever stream
        // it is written to.
        std::string command = devserver_test::DevServerProgram().string() + " " + c.arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string text;
        char buffer[512];
        size_t read = 0;
        while ((read = fread(buffer, 1, sizeof(buffer), pipe)) > 0) text.append(buffer, read);
        // Reached after fread has returned 0, so the output is complete; the result is a wait
        // status and needs the same macros as waitpid.
        int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status)) << c.arguments;
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.arguments << "\n" << text;
        EXPECT_NE(text.find("devserver: " + c.message), std::string::npos) << c.arguments << "\n" << text;
    }
}

}  // namespace
