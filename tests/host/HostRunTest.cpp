// Runs of the real brivel-host binary: frames to the end with and without a Java VM, the request demo
// from a new device in every run, exit statuses and the messages of bad set-ups, and screenshots at a
// surface size of their own, and a picture of the render showcase.
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Image.h"
#include "support/TestSupport.h"

namespace {

struct RunResult {
    int status = -1;
    std::string output;
};

// Runs the host with `arguments`, after `environment` (VAR=value ...) when given.
RunResult RunHost(const std::string& arguments, const std::string& environment = "") {
    RunResult result;
    std::string command = environment + " " + std::string(BRIVEL_HOST_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof(buffer), pipe)) > 0) result.output.append(buffer, read);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The host started with its output on a pipe, to be signalled while it runs.
class BackgroundHost {
public:
    // How long the host may take to print a line or to end after a signal (a JVM start under the
    // sanitizers is slow).
    static constexpr std::chrono::seconds kPatience{60};

    // Starts the host with `arguments`, its temporary folder in `temporaryFolder`.
    BackgroundHost(const std::vector<std::string>& arguments, const std::string& temporaryFolder) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return;
        mOutput = pipeEnds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        std::vector<std::string> texts = {BRIVEL_HOST_BINARY};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& text : texts) argv.push_back(text.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment = {"TMPDIR=" + temporaryFolder};
        for (char** entry = environ; *entry; ++entry) {
            if (std::string(*entry).rfind("TMPDIR=", 0) != 0) environment.emplace_back(*entry);
        }
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        if (posix_spawn(&mPid, BRIVEL_HOST_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0)
            mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
    }
    ~BackgroundHost() {
        if (mPid > 0) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        if (mOutput >= 0) close(mOutput);
    }
    BackgroundHost(const BackgroundHost&) = delete;
    BackgroundHost& operator=(const BackgroundHost&) = delete;

    bool IsStarted() const { return mPid > 0; }
    const std::string& GetOutput() const { return mText; }

    // Reads the output until a line that starts with `start` has come: that line, or "" at the end of
    // the output or of the patience.
    std::string WaitForLine(const std::string& start) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        size_t from = 0;
        for (;;) {
            for (size_t end; (end = mText.find('\n', from)) != std::string::npos; from = end + 1) {
                if (mText.compare(from, start.size(), start) == 0) return mText.substr(from, end - from);
            }
            if (std::chrono::steady_clock::now() >= deadline || !ReadSome(deadline)) return "";
        }
    }

    // Sends `signal` and waits for the end: the exit status, or -1 when the host did not exit by itself
    // (killed by the signal, or still running after the patience).
    int SignalAndWait(int signal) {
        if (kill(mPid, signal) != 0) return -1;
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (ReadSome(deadline)) {
        }
        int status = 0;
        for (;;) {
            pid_t ended = waitpid(mPid, &status, WNOHANG);
            if (ended == mPid) break;
            if (ended < 0 || std::chrono::steady_clock::now() >= deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        mPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    // Appends what the host wrote; false at the end of its output or of the time.
    bool ReadSome(std::chrono::steady_clock::time_point deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd ready = {mOutput, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
        char buffer[4096];
        ssize_t read = ::read(mOutput, buffer, sizeof buffer);
        if (read <= 0) return false;
        mText.append(buffer, static_cast<size_t>(read));
        return true;
    }

    pid_t mPid = -1;
    int mOutput = -1;
    std::string mText;
};

bool LoadPng(const std::string& path, eng::Image& image) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return image.initWithPngData(bytes.data(), bytes.size(), path);
}

// The output without the lines that name the run's own port and temporary folder.
std::string WithoutRunNames(const std::string& output) {
    std::istringstream lines(output);
    std::string line;
    std::string kept;
    while (std::getline(lines, line)) {
        if (line.rfind("brivel-host: dev server at ", 0) == 0) continue;
        if (line.rfind("brivel-host: writable directory ", 0) == 0) continue;
        kept += line + "\n";
    }
    return kept;
}

std::string DemoScript() {
    return (testing_support::SourceDir() / "host/scripts/request-demo.txt").string();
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

// The demo as scripts/run.sh plays it, without the VM: every run is a new device (a fresh writable
// directory, removed at the end), so two runs print the same, and the last frame shows what it got.
TEST(HostRunTest, TheRequestDemoPlaysFromANewDeviceInEveryRunAndShowsItsResult) {
    testing_support::TempDir temporary;
    testing_support::TempDir shots[2];
    RunResult runs[2];
    for (int i = 0; i < 2; ++i) {
        // Started in a folder of its own, where the relative screenshot name lands.
        runs[i] = RunHost(
            "--devserver --demo-scenes --quiet --renderer gles2 --size 960x640 --screenshot demo.png "
            "--script " +
                DemoScript(),
            "cd " + shots[i].GetPath().string() + " && TMPDIR=" + temporary.GetPath().string());
        ASSERT_EQ(runs[i].status, 0) << runs[i].output;
    }
    EXPECT_EQ(WithoutRunNames(runs[0].output), WithoutRunNames(runs[1].output)) << runs[1].output;
    const std::string& output = runs[1].output;
    for (const char* line :
         {"brivel-host: writable directory " /* then the fresh folder */, "fresh for this run",
          "no \"sv.bin\" yet", "Java side: recorder", "java brivel.getDeviceID()",
          "server: action 0 /v10000/startup -> 200, dataStatus ok",
          "server: action 44 /v10000/user/login?opid=", "server: action 24 /v10000/present?opid=",
          "host_home: player 20000001", "host_home: present list", "scene host_home", "frame 8: done"}) {
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    }
    EXPECT_NE(output.find("writable directory " + temporary.GetPath().string() + "/brivel-host-"),
              std::string::npos)
        << output;
    EXPECT_TRUE(std::filesystem::is_empty(temporary.GetPath())) << "the run's folder was left behind";

    eng::Image image;
    ASSERT_TRUE(LoadPng(shots[1].File("demo.png"), image)) << output;
    EXPECT_EQ(image.getWidth(), 960);
    EXPECT_EQ(image.getHeight(), 640);
    // The summary's title, in its own colour, at the top left; the screen's background below the text.
    int titlePixels = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 480; ++x) {
            const uint8_t* pixel = image.pixelAt(x, y);
            if (pixel[0] > 200 && pixel[1] > 170 && pixel[2] < 140) ++titlePixels;
        }
    }
    EXPECT_GT(titlePixels, 100);
    EXPECT_EQ(image.pixelAt(480, 600)[2], 66);
}

// Without a script the game runs its 600 frames: start-up, the boot logo, and the title after it; every
// key it enters is registered.
TEST(HostRunTest, WithoutAScriptTheGameBootsThroughTheLogoToTheTitle) {
    RunResult run = RunHost("--renderer null --quiet");
    ASSERT_EQ(run.status, 0) << run.output;
    const size_t boot = run.output.find("frame 2: scene boot\n");
    const size_t title = run.output.find("scene titlelogo\n");
    EXPECT_NE(boot, std::string::npos) << run.output;
    EXPECT_NE(title, std::string::npos) << run.output;
    EXPECT_LT(boot, title) << run.output;
    EXPECT_EQ(run.output.find("is not registered"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ran 600 frames"), std::string::npos) << run.output;
}

// The road scripts/run.sh plays by default, from a new device: the boot logo, the title, the terms and
// the server start-up; the first run: the starter choice and its confirmation, the tutorial gacha, the
// tutorial battle won by pulls with its pop-ups, its result without a quest end request, the obtained
// list and the result's pop-up, the crew name registered; the download of the built-in resource set,
// home with the first day's login bonus and the notices, then the character tab, the deck editor, a
// card's detail and back without a deck save, and home again; then a friend-point gacha draw, a power-up
// and a gem pack bought after the age question; the quest "qu00012" with a helper who is not a friend,
// won by pulls, its result, the friend request and the unlocks; a duel won with the reach dialog its
// points passed; a friend search by id and its request; a picture of each screen.
TEST(HostRunTest, TheGameRoadPlaysAWholeSessionFromANewDeviceWithAPictureOfEachScreen) {
    testing_support::TempDir shots;
    // A new device, with the seed and clock scripts/run.sh pins, as it plays it.
    RunResult run = RunHost(
        "--devserver --quiet --size 568x320 --jvm --seed 20140711 --now 1798599600"
        " --screenshot-dir " +
        shots.GetPath().string() + " --script " +
        (testing_support::SourceDir() / "host/scripts/game-road.txt").string());
    ASSERT_EQ(run.status, 0) << run.output;
    // The host's lines and the server's each in order; the server answers on its own thread, so its
    // lines may come before or after the frame lines around them. The update-end scene is not among
    // the host's: on a loaded machine its reply can land within the frame that pushed it, so no frame
    // starts with it on top; its request shows that it ran.
    const std::vector<std::vector<const char*>> sequences = {
        {"resource server: the built-in set, version ", " announced", "scene boot\n", "scene titlelogo\n",
         "tap 568,320", "scene menufirstpolicy (stack: titlelogo < menufirstpolicy)",
         "agreeing to the terms starts play", "scene startup_t (stack: titlelogo < startup_t)",
         "scene menufirstcharaselect (stack: menubg < menu < menufirstcharaselect)",
         "scene menufirstcharaselect_confirm (stack: menubg < menu < menufirstcharaselect < "
         "menufirstcharaselect_confirm)",
         "scene menugachascratchfirst (stack: menubg < menu < menugachascratchfirst)",
         "scene battle (stack: menubg < menu < battle)",
         "scene Tutorial (stack: menubg < menu < battle < Tutorial)", "the gun asks for a pull",
         "the first ship sinks to one pull", "scene Tutorial (stack: menubg < menu < battle < Tutorial)",
         "the gun asks for a pull", "the gun asks for a pull",
         "scene Tutorial (stack: menubg < menu < battle < Tutorial)",
         "scene QuestReward (stack: menubg < menu < QuestReward)",
         "scene Tutorial (stack: menubg < menu < QuestReward < Tutorial)",
         "scene menufirstnameinpput (stack: menubg < menu < menufirstnameinpput)",
         "scene menuuserbuild_t (stack: menubg < menu < menufirstnameinpput < menuuserbuild_t)",
         "scene download (stack: menubg < menu < download)",
         "scene menuloginbonus (stack: menubg < menu < menuhome < menuloginbonus)",
         "scene menuetcnoticescene (stack: menubg < menu < menuhome < menuetcnoticescene)",
         "scene menuhome (stack: menubg < menu < menuhome)",
         "scene menuchara (stack: menubg < menu < menuchara)", "scene menucharadecklist",
         "scene characarddetail", "scene menuchara (stack: menubg < menu < menuchara)",
         "scene menuhome (stack: menubg < menu < menuhome)",
         // A gacha draw, a power-up and a gem pack bought after the age question.
         "scene menugacha (stack: menubg < menu < menugacha)",
         "scene menugachascratchfree (stack: menubg < menu < menugacha < menugachascratchfree)",
         "scene menugacha (stack: menubg < menu < menugacha)",
         "scene menucharacardpowerup (stack: menubg < menu < menuchara < menucharacardpowerup)",
         "scene menucharacardpowerupconfirm",
         "scene menucharacardpowerupeffect (stack: menubg < menu < menuchara < menucharacardpowerup < "
         "menucharacardpowerupeffect)",
         "scene menushopgemlist (stack: menubg < menu < menushop < menushopgemlist)",
         "scene menushopageverification (stack: menubg < menu < menushop < menushopgemlist < "
         "menushopageverification)",
         "を購入しました。", "scene menuhome (stack: menubg < menu < menuhome)",
         // The quest with a helper who is not a friend, its battle, result and follow-ups.
         "scene menumap (stack: menubg < menu < menumap)",
         "scene menuarea (stack: menubg < menu < menumap < menuarea)",
         "scene menurank (stack: menubg < menu < menumap < menuarea < menurank)",
         "scene menuhelper (stack: menubg < menu < menumap < menuarea < menurank < menuhelper)",
         "scene menuquestconfirm (stack: menubg < menu < menumap < menuarea < menurank < menuhelper < "
         "menuquestconfirm)",
         "scene battle (stack: menubg < menu < menumap < menuarea < battle)",
         "scene QuestReward (stack: menubg < menu < menumap < menuarea < QuestReward)",
         "dialog UI/battle_rewardlist.json: \"獲得アイテム\" \"300ゴールド\"",
         "scene menuetcfriendrequestscene (stack: menubg < menu < menumap < menuarea < QuestReward < "
         "menuetcfriendrequestscene)",
         "フレンド申請を行いました。",
         "scene Tutorial (stack: menubg < menu < menumap < menuarea < QuestReward < Tutorial)",
         "scene menucommonannounce",
         "scene menuquestnewopen (stack: menubg < menu < menumap < menuquestnewopen)",
         "scene menumap (stack: menubg < menu < menumap)", "scene menuhome (stack: menubg < menu < menuhome)",
         // The duel the quest opened, won, with the reach its points passed.
         "scene menudueltop (stack: menubg < menu < menudueltop)",
         "scene menuduel_rivallist (stack: menubg < menu < menudueltop < menuduel_rivallist)",
         "scene menuduel_deckselect (stack: menubg < menu < menudueltop < menuduel_rivallist < "
         "menuduel_deckselect)",
         "scene battle (stack: menubg < menu < menudueltop < battle)",
         "scene QuestReward (stack: menubg < menu < menudueltop < QuestReward)",
         "\"海賊P 15達成！\" \"銀貨×5 GET!\"", "scene menudueltop (stack: menubg < menu < menudueltop)",
         "scene menuhome (stack: menubg < menu < menuhome)",
         // A friend search by id and its request.
         "scene menuetcfriendscene (stack: menubg < menu < menuetc < menuetcfriendscene)",
         "scene menuetcfriendsearchscene (stack: menubg < menu < menuetc < menuetcfriendscene < "
         "menuetcfriendsearchscene)",
         "scene menuetcfriendrequestscene", "フレンド申請を行いました。",
         "scene menuetcfriendscene (stack: menubg < menu < menuetc < menuetcfriendscene)",
         "scene menuhome (stack: menubg < menu < menuhome)", "done"},
        {"server: action 0 /v10000/startup -> 200", "server: action 29 /v10000/startup/build?opid=",
         "server: action -1 /res/", "server: action 45 /v10000/user/updateend?opid=",
         "server: action 6 /v10000/gacha/lot?opid=", "server: action 12 /v10000/composite/lv?opid=",
         "server: action 39 /v10000/user/purchase?opid=", "server: action 40 /v10000/user/purchaseage?opid=",
         "server: action 42 /v10000/user/item?opid=", "server: action 18 /v10000/quest/helper?opid=",
         "server: action 4 /v10000/quest?opid=", "server: action 5 /v10000/questend?opid=",
         "server: action 20 /v10000/friend/request?opid=", "server: action 51 /v10000/pvp/getlist?opid=",
         "server: action 49 /v10000/pvp?opid=", "server: action 50 /v10000/pvpend?opid=",
         "server: action 28 /v10000/friend/search?opid=", "server: action 20 /v10000/friend/request?opid="}};
    for (const auto& lines : sequences) {
        size_t at = 0;
        for (const char* line : lines) {
            at = run.output.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << "\n" << run.output;
        }
    }
    EXPECT_EQ(run.output.find("is not registered"), std::string::npos) << run.output;
    // The tutorial battle sends no quest end: the first one is the quest's, after its start.
    EXPECT_GT(run.output.find("server: action 5 "), run.output.find("server: action 4 ")) << run.output;
    EXPECT_EQ(run.output.find("server: action 2 "), std::string::npos) << "nothing changed, nothing saved";
    // Every sound and picture the road asks for is in the built content.
    EXPECT_EQ(run.output.find("file not found"), std::string::npos) << run.output;
    for (const char* file : {"road-2a-terms.png",      "road-3a-starter.png",      "road-3b-confirm.png",
                             "road-3c-gacha.png",      "road-3d-battle-popup.png", "road-3e-battle.png",
                             "road-3f-result.png",     "road-3g-obtained.png",     "road-3h-result-guide.png",
                             "road-3i-name.png",       "road-9-notice.png",        "road-10-chara.png",
                             "road-11-deckedit.png",   "road-12-detail.png",       "road-s1-gacha.png",
                             "road-s2-scratch.png",    "road-s3-reveal.png",       "road-s4-explain.png",
                             "road-s5-powerup.png",    "road-s6-material.png",     "road-s7-confirm.png",
                             "road-s8-result.png",     "road-s9-shop.png",         "road-s10-gemlist.png",
                             "road-s11-gembuy.png",    "road-s12-age.png",         "road-s13-bought.png",
                             "road-q1-maplist.png",    "road-q2-area.png",         "road-q3-rank.png",
                             "road-q4-helper.png",     "road-q5-confirm.png",      "road-q6-record.png",
                             "road-q7-battle.png",     "road-q8-tips.png",         "road-q9-result.png",
                             "road-q10-boxes.png",     "road-q11-obtained.png",    "road-q12-request.png",
                             "road-q13-requested.png", "road-q14-tutorial.png",    "road-q15-battles.png",
                             "road-q16-ships.png",     "road-q17-newmap.png",      "road-q18-maplist.png",
                             "road-q19-home.png",      "road-d1-top.png",          "road-d2-rivals.png",
                             "road-d3-deck.png",       "road-d4-record.png",       "road-d5-battle.png",
                             "road-d6-result.png",     "road-d7-obtained.png",     "road-d8-reach.png",
                             "road-d9-top-after.png",  "road-f1-etc.png",          "road-f2-friendtop.png",
                             "road-f3-search.png",     "road-f4-request.png",      "road-f5-sent.png"})
        EXPECT_TRUE(std::filesystem::exists(shots.File(file))) << file;
    eng::Image pictures[9];
    const char* files[] = {"road-1-boot.png",          "road-2-title.png",       "road-3-startup.png",
                           "road-4-download.png",      "road-9a-home.png",       "road-5-bonus-sheet.png",
                           "road-6-bonus-running.png", "road-7-bonus-total.png", "road-8-bonus-list.png"};
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(LoadPng(shots.File(files[i]), pictures[i])) << files[i];
        EXPECT_EQ(pictures[i].getWidth(), 568);
        EXPECT_EQ(pictures[i].getHeight(), 320);
    }
    // The boot logo: the gold emblem on its dark blue ground.
    auto count = [](const eng::Image& image, int x0, int y0, int x1, int y1, auto&& match) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += match(image.pixelAt(x, y)) ? 1 : 0;
        }
        return n;
    };
    auto gold = [](const uint8_t* p) { return p[0] > 190 && p[1] > 150 && p[2] < 130; };
    auto white = [](const uint8_t* p) { return p[0] > 170 && p[1] > 170 && p[2] > 170; };
    const eng::Image& boot = pictures[0];
    EXPECT_GT(boot.pixelAt(2, 2)[2], boot.pixelAt(2, 2)[0]);
    EXPECT_GT(count(boot, 184, 60, 384, 260, gold), 500);
    // The title: sky at the top, the ID and version labels (white text) in the bottom corners.
    const eng::Image& title = pictures[1];
    EXPECT_GT(title.pixelAt(284, 4)[2], title.pixelAt(284, 4)[0] + 60);
    EXPECT_GT(count(title, 4, 300, 60, 316, white), 5);
    EXPECT_GT(count(title, 470, 300, 564, 316, white), 5);
    // The start-up: the wipe's dark stripes over the left of the title.
    const uint8_t* wipe = pictures[2].pixelAt(20, 160);
    EXPECT_LT(wipe[0], 60);
    // The download: the gold-edged window on black, with its title, memo and percentage in white.
    const eng::Image& download = pictures[3];
    EXPECT_LT(download.pixelAt(2, 2)[0] + download.pixelAt(2, 2)[1] + download.pixelAt(2, 2)[2], 30);
    EXPECT_GT(count(download, 100, 40, 470, 280, gold), 300);
    EXPECT_GT(count(download, 200, 110, 370, 160, white), 20) << "the memo";
    EXPECT_GT(count(download, 260, 225, 320, 245, white), 10) << "the percentage";
    // Home: the menu frame's tab bar across the bottom (one picture at both ends), the full stamina gauge
    // of its status bar at the top (green), and the home screen between.
    const eng::Image& home = pictures[4];
    const uint8_t* left = home.pixelAt(2, 300);
    const uint8_t* right = home.pixelAt(566, 300);
    const uint8_t* gauge = home.pixelAt(395, 12);
    const uint8_t* middle = home.pixelAt(284, 120);
    EXPECT_TRUE(std::equal(left, left + 3, right));
    EXPECT_FALSE(std::equal(left, left + 3, middle));
    EXPECT_GT(gauge[1], gauge[0] + 40);
    EXPECT_GT(gauge[1], gauge[2] + 40);
}

// Each bad option, script or set-up stops before the first frame with 2 and says what was wrong.
TEST(HostRunTest, BadOptionsScriptsAndSetUpsExitWithTwoNamingTheProblem) {
    testing_support::TempDir dir;
    std::ofstream(dir.File("bad.txt")) << "wait 1\nfly away\n";
    std::ofstream(dir.File("binary.txt"), std::ios::binary) << std::string("\x01\x02\xff\xfe zz\x7f", 9);
    std::ofstream(dir.File("webcall.txt")) << "wait 1\nwebcall ivt$1\n";
    std::ofstream(dir.File("javaset.txt")) << "java-set getDeviceID x\n";
    std::ofstream(dir.File("shot.txt")) << "wait 1\nscreenshot a.png\n";
    std::ofstream(dir.File("a-file")) << "not a folder";
    std::filesystem::create_directories(dir.GetPath() / "empty-content");
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"--bogus", "unknown option \"--bogus\""},
        {"--size 10", "--size wants WIDTHxHEIGHT"},
        {"--frames", "--frames needs a value"},
        {"--renderer null --screenshot a.png", "--screenshot needs --renderer gles2"},
        {"--script " + dir.File("missing.txt"), "cannot read the script"},
        {"--script " + dir.File("bad.txt"), "line 2: unknown command \"fly\""},
        {"--script " + dir.File("binary.txt"), "line 1: unknown command \"\\x01\\x02\\xff\\xfe\""},
        {"--script " + dir.File("webcall.txt"), "line 2: webcall needs --jvm"},
        {"--script " + dir.File("javaset.txt"), "line 1: java-set needs --jvm"},
        {"--renderer null --script " + dir.File("shot.txt"), "line 2: screenshot needs --renderer gles2"},
        {"--content " + dir.File("nowhere"), "no content folder"},
        {"--content " + dir.File("empty-content"),
         "lacks 36 of 36 master tables (txp/banner_list.xtb, txp/bom_list.xtb, txp/bom_list2.xtb, ...) and "
         "69 of 69 dialog layouts (UI/back.json"},
        {"--data " + dir.File("a-file"),
         "cannot use \"" + dir.File("a-file") + "\" as the writable directory"},
        {"--jvm --classpath " + dir.File("missing.jar"), "no stand-in classes at"},
        {"--renderer gles2 --size 5000x640", "the gles2 renderer cannot start with a 5000x640 surface"},
        {"--renderer gles2 --screenshot " + dir.File("no-folder/end.png"), "cannot write screenshots to"},
        {"--renderer gles2 --screenshot-dir " + dir.File("no-folder") + " --script " + dir.File("shot.txt"),
         "cannot write screenshots to \"" + dir.File("no-folder") + "\""},
    };
    for (const Case& c : cases) {
        RunResult run = RunHost(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
        EXPECT_EQ(run.output.find("frame 1"), std::string::npos) << c.arguments << "\n" << run.output;
        // Raw bytes of a bad script never reach the terminal.
        EXPECT_EQ(run.output.find('\x01'), std::string::npos) << c.arguments;
    }

    RunResult help = RunHost("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("usage: brivel-host"), std::string::npos);
}

TEST(HostRunTest, AStepThatFailsWhileRunningExitsWithOne) {
    testing_support::TempDir dir;
    std::ofstream(dir.File("webcall.txt")) << "webcall ivt$1\n";
    std::ofstream(dir.File("never.txt")) << "wait-scene title 5\n";
    // The VM is there, but no web view is open.
    RunResult webcall = RunHost("--jvm --script " + dir.File("webcall.txt"));
    EXPECT_EQ(webcall.status, 1);
    EXPECT_NE(webcall.output.find("script line 1: no web view"), std::string::npos) << webcall.output;
    RunResult never = RunHost("--script " + dir.File("never.txt"));
    EXPECT_EQ(never.status, 1);
    EXPECT_NE(never.output.find("script line 1: scene \"title\" not on top after 5 frames"),
              std::string::npos)
        << never.output;
}

// Ctrl-C or a kill while the game runs: the run ends through its normal end, so the fresh writable
// folder with the save files goes, and the status tells which signal ended it.
TEST(HostRunTest, AnInterruptOrTerminateEndsTheRunAndRemovesItsTemporaryFolder) {
    struct Case {
        int signal;
        std::vector<std::string> arguments;
        int status;
    };
    const std::vector<std::string> endless = {"--frames", "100000000", "--renderer", "null"};
    std::vector<std::string> withVm = endless;
    withVm.push_back("--jvm");  // the VM's own handlers of the two signals stay out of the way
    for (const Case& c : {Case{SIGINT, endless, 130}, Case{SIGTERM, endless, 143}, Case{SIGTERM, withVm, 143},
                          Case{SIGINT, withVm, 130}}) {
        SCOPED_TRACE(std::string(sigabbrev_np(c.signal)) +
                     (c.arguments.size() > endless.size() ? " with the VM" : ""));
        testing_support::TempDir temporary;
        BackgroundHost host(c.arguments, temporary.GetPath().string());
        ASSERT_TRUE(host.IsStarted());
        const std::string announced = "brivel-host: writable directory ";
        std::string line = host.WaitForLine(announced);
        ASSERT_FALSE(line.empty()) << host.GetOutput();
        const std::filesystem::path folder = line.substr(announced.size(), line.find(',') - announced.size());
        EXPECT_EQ(folder.parent_path(), temporary.GetPath());
        // Frames are running, and the game has written its save files into the folder.
        ASSERT_FALSE(host.WaitForLine("frame 1: ").empty()) << host.GetOutput();
        const auto deadline = std::chrono::steady_clock::now() + BackgroundHost::kPatience;
        while (!(std::filesystem::exists(folder / "sv.bin") && std::filesystem::exists(folder / "sy.bin")) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(std::filesystem::exists(folder / "sy.bin")) << folder;
        EXPECT_TRUE(std::filesystem::exists(folder / "sv.bin")) << folder;

        EXPECT_EQ(host.SignalAndWait(c.signal), c.status) << host.GetOutput();
        EXPECT_NE(host.GetOutput().find(std::string("brivel-host: SIG") + sigabbrev_np(c.signal) +
                                        " before frame "),
                  std::string::npos)
            << host.GetOutput();
        EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
        EXPECT_TRUE(std::filesystem::is_empty(temporary.GetPath())) << "nothing else left behind";
    }
}

// 800 x 600 is not the design's shape: the fit leaves bars above and below, so the picture shows that the
// surface, the renderer and the fit all took the size asked for.
TEST(HostRunTest, TheDebugMenuOpensOverTheGameAndItsButtonsWork) {
    testing_support::TempDir dir;
    std::ofstream(dir.File("script.txt")) << "wait 10\n"
                                             "tap-widget child_menu\n"
                                             "wait 2\n"
                                             "tap-widget [BACK]\n"
                                             "wait 2\n"
                                             "tap-widget notice\n"
                                             "wait-scene host_debug_notice 30\n"
                                             "screenshot notice.png\n"
                                             "print shown\n";
    RunResult run = RunHost("--debug-menu --quiet --screenshot-dir " + dir.GetPath().string() + " --script " +
                            dir.File("script.txt"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("debug menu open"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("shown"), std::string::npos) << run.output;
    eng::Image image;
    EXPECT_TRUE(LoadPng(dir.File("notice.png"), image)) << run.output;
}

TEST(HostRunTest, AScriptRunsItsStepsAndTakesScreenshotsAtTheSurfaceSizeAsked) {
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
    RunResult run = RunHost("--renderer gles2 --scene test --size 800x600 --screenshot-dir " +
                            dir.GetPath().string() + " --script " + dir.File("script.txt"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("surface 800x600"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("frame 2: background"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("frame 3: foreground"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("frame 3: tap 50,50"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("frame 5: finished"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ran 5 frames"), std::string::npos) << run.output;

    eng::Image image;
    ASSERT_TRUE(LoadPng(dir.File("shot.png"), image)) << run.output;
    ASSERT_EQ(image.getWidth(), 800);
    ASSERT_EQ(image.getHeight(), 600);
    // 1136 x 640 shown whole at 800 / 1136: 451 rows with 75-row bars (rows from the top). Red at the
    // bottom-left of the design area, green at its top-right, the dark blue background between.
    const uint8_t* topBar = image.pixelAt(400, 30);
    const uint8_t* bottomBar = image.pixelAt(400, 570);
    const uint8_t* bottomLeft = image.pixelAt(10, 515);
    const uint8_t* topRight = image.pixelAt(790, 85);
    const uint8_t* middle = image.pixelAt(400, 300);
    EXPECT_EQ(topBar[0] + topBar[1] + topBar[2], 0);
    EXPECT_EQ(bottomBar[0] + bottomBar[1] + bottomBar[2], 0);
    EXPECT_EQ(bottomLeft[0], 255);
    EXPECT_EQ(bottomLeft[1], 0);
    EXPECT_EQ(topRight[0], 0);
    EXPECT_EQ(topRight[1], 255);
    EXPECT_EQ(middle[2], 96);
    EXPECT_EQ(middle[0], 0);
    // The tap reached the block, which turned yellow; the rest stayed.
    eng::Image tapped;
    ASSERT_TRUE(LoadPng(dir.File("tapped.png"), tapped)) << run.output;
    EXPECT_EQ(tapped.pixelAt(10, 515)[0], 255);
    EXPECT_EQ(tapped.pixelAt(10, 515)[1], 255);
    EXPECT_EQ(tapped.pixelAt(790, 85)[1], 255);
    EXPECT_EQ(tapped.pixelAt(790, 85)[0], 0);
}

TEST(HostRunTest, TheRenderShowcaseDrawsAnOpaqueFrame) {
    testing_support::TempDir dir;
    RunResult run =
        RunHost("--renderer gles2 --scene showcase --frames 2 --screenshot " + dir.File("showcase.png"));
    ASSERT_EQ(run.status, 0) << run.output;
    eng::Image image;
    ASSERT_TRUE(LoadPng(dir.File("showcase.png"), image)) << run.output;
    ASSERT_EQ(image.getWidth(), 1136);
    ASSERT_EQ(image.getHeight(), 640);
    std::set<uint32_t> colours;
    const std::vector<uint8_t>& pixels = image.getPixels();
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        ASSERT_EQ(pixels[i + 3], 255);
        colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    }
    // Gradients, blends and particles: far more than the few flat colours of an empty frame.
    constexpr size_t kManyColours = 1000;
    EXPECT_GT(colours.size(), kManyColours);
}

}  // namespace
