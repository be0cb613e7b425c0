// Runs of the real brivel-host binary: frames to the end with and without a Java VM, exit statuses, and
// a script's screenshot of the host's test scene.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/render/Image.h"
#include "support/TestSupport.h"

namespace {

struct RunResult {
    int status = -1;
    std::string output;
};

// Runs the host with `arguments`; the game's writable directory is a fresh one of each run.
RunResult RunHost(const std::string& arguments) {
    RunResult result;
    testing_support::TempDir data;
    std::string command =
        std::string(BRIVEL_HOST_BINARY) + " " + arguments + " --data " + data.GetPath().string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof(buffer), pipe)) > 0) result.output.append(buffer, read);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool LoadPng(const std::string& path, eng::Image& image) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return image.initWithPngData(bytes.data(), bytes.size(), path);
}

TEST(HostRunTest, FramesRunToTheEndWithAndWithoutTheJavaVm) {
    RunResult plain = RunHost("--frames 120");
    EXPECT_EQ(plain.status, 0) << plain.output;
    EXPECT_NE(plain.output.find("ran 120 frames, game time 2.00 s"), std::string::npos) << plain.output;
    // The game launched through its entry points into its first scene.
    // It draws with gles2 unless told otherwise.
    EXPECT_NE(plain.output.find("brivel-host: game, surface 1136x640, gles2 renderer"), std::string::npos)
        << plain.output;
    EXPECT_NE(plain.output.find("frame 1: scene startup"), std::string::npos) << plain.output;

    RunResult withVm = RunHost("--jvm --frames 120 --fps 30 --size 1920x1080");
    EXPECT_EQ(withVm.status, 0) << withVm.output;
    EXPECT_NE(withVm.output.find("frame 1: scene startup"), std::string::npos) << withVm.output;
    EXPECT_NE(withVm.output.find("Java side: VM"), std::string::npos) << withVm.output;
    EXPECT_NE(withVm.output.find("ran 120 frames, game time 4.00 s"), std::string::npos) << withVm.output;
}

TEST(HostRunTest, TheAppGoesToTheBackgroundAndComesBackThroughTheEntryPoints) {
    testing_support::TempDir dir;
    std::ofstream(dir.File("script.txt")) << "wait 3\nbackground\nwait 2\nforeground\nwait 1\nback\nwait 1\n"
                                             "context-lost\nwait 2\n";
    RunResult run = RunHost("--jvm --script " + dir.File("script.txt"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("frame 3: background"), std::string::npos) << run.output;
    // The game's return to the foreground cancels notification 1 on the Java side.
    EXPECT_NE(run.output.find("frame 5: foreground\nframe 5: java brivel.cancelLocalNotification(1)"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("frame 6: back key"), std::string::npos) << run.output;
    // The renderer initialisation runs again over the game that is still there.
    EXPECT_NE(run.output.find("frame 7: context lost and made again"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ran 9 frames"), std::string::npos) << run.output;
}

TEST(HostRunTest, BadOptionsAndScriptsExitWithTwoAndFailedStepsWithOne) {
    testing_support::TempDir dir;
    std::ofstream(dir.File("bad.txt")) << "wait 1\nfly away\n";
    std::ofstream(dir.File("webcall.txt")) << "webcall ivt$1\n";

    RunResult bogus = RunHost("--bogus");
    EXPECT_EQ(bogus.status, 2);
    EXPECT_NE(bogus.output.find("unknown option \"--bogus\""), std::string::npos) << bogus.output;
    EXPECT_EQ(RunHost("--size 10").status, 2);
    EXPECT_EQ(RunHost("--script " + dir.File("missing.txt")).status, 2);
    RunResult bad = RunHost("--script " + dir.File("bad.txt"));
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("line 2: unknown command \"fly\""), std::string::npos) << bad.output;

    RunResult help = RunHost("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("usage: brivel-host"), std::string::npos);

    // No web view is open and there is no VM: the step fails and says why.
    RunResult webcall = RunHost("--script " + dir.File("webcall.txt"));
    EXPECT_EQ(webcall.status, 1);
    EXPECT_NE(webcall.output.find("script line 1: webcall needs --jvm"), std::string::npos) << webcall.output;
    RunResult webcallVm = RunHost("--jvm --script " + dir.File("webcall.txt"));
    EXPECT_EQ(webcallVm.status, 1);
    EXPECT_NE(webcallVm.output.find("no web view"), std::string::npos) << webcallVm.output;
}

TEST(HostRunTest, AScriptRunsItsStepsAndTakesAScreenshotOfTheTestScene) {
    testing_support::TempDir dir;
    std::ofstream(dir.File("script.txt")) << "# two frames, then a picture\n"
                                             "wait 2\n"
                                             "background\n"
                                             "wait 1\n"
                                             "foreground\n"
                                             "screenshot shot.png\n"
                                             "tap 50 50\n"
                                             "wait 1\n"
                                             "screenshot tapped.png\n"
                                             "print finished\n";
    RunResult run = RunHost("--renderer gles2 --scene test --size 1136x640 --screenshot-dir " +
                            dir.GetPath().string() + " --script " + dir.File("script.txt"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("frame 2: background"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("frame 3: foreground"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("frame 3: tap 50,50"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("frame 5: finished"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ran 5 frames"), std::string::npos) << run.output;

    eng::Image image;
    ASSERT_TRUE(LoadPng(dir.File("shot.png"), image)) << run.output;
    ASSERT_EQ(image.getWidth(), 1136);
    ASSERT_EQ(image.getHeight(), 640);
    // Red at the bottom-left, green at the top-right, the dark blue background between (rows from the top).
    const uint8_t* bottomLeft = image.pixelAt(10, 630);
    const uint8_t* topRight = image.pixelAt(1126, 10);
    const uint8_t* middle = image.pixelAt(568, 320);
    EXPECT_EQ(bottomLeft[0], 255);
    EXPECT_EQ(bottomLeft[1], 0);
    EXPECT_EQ(topRight[0], 0);
    EXPECT_EQ(topRight[1], 255);
    EXPECT_EQ(middle[2], 96);
    EXPECT_EQ(middle[0], 0);
    // The tap reached the block, which turned yellow; the rest stayed.
    eng::Image tapped;
    ASSERT_TRUE(LoadPng(dir.File("tapped.png"), tapped)) << run.output;
    EXPECT_EQ(tapped.pixelAt(10, 630)[0], 255);
    EXPECT_EQ(tapped.pixelAt(10, 630)[1], 255);
    EXPECT_EQ(tapped.pixelAt(1126, 10)[1], 255);
    EXPECT_EQ(tapped.pixelAt(1126, 10)[0], 0);

    RunResult nullRenderer = RunHost("--renderer null --script " + dir.File("script.txt"));
    EXPECT_EQ(nullRenderer.status, 1);
    EXPECT_NE(nullRenderer.output.find("screenshot needs --renderer gles2"), std::string::npos);
}

}  // namespace

TEST(HostRunTest, TheRequestDemoRunsServerActionsEndToEnd) {
    const std::string script = (testing_support::SourceDir() / "host/scripts/request-demo.txt").string();
    RunResult run = RunHost("--devserver --demo-scenes --jvm --quiet --script " + script);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* line :
         {"server: action 0 /v10000/startup -> 200", "server: action 44 /v10000/user/login?opid=",
          "server: action 24 /v10000/present?opid=", "scene host_home", "done"}) {
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    }
}
