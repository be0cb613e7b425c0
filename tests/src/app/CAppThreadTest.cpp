// The worker thread holder, the countdown timer, the game's log line and the assertions.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/BQLog.h"
#include "app/CAppAssert.h"
#include "app/CAppEasyTimer.h"
#include "app/CAppThread.h"
#include "app/CAppTool.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "support/TestSupport.h"

namespace {

// Run executes on the worker while the test thread watches. mRelease is atomic because both
// threads touch it during the run; the plain fields are written by the worker and read by the test
// after IsEnd reports true.
class CJob : public eng::Ref {
public:
    void Run(eng::Node* node, void* data) {
        mNode = node;
        mData = data;
        mThread = std::this_thread::get_id();
        // Holds the worker until the test has seen it running.
        while (!mRelease.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mResult = 42;
    }
    // Starts as a non-null marker that is not dereferenced, so finding nullptr later proves that
    // Run was called and was given a null node.
    eng::Node* mNode = reinterpret_cast<eng::Node*>(1);
    void* mData = nullptr;
    std::thread::id mThread;
    std::atomic<bool> mRelease{false};
    int mResult = 0;
};

TEST(CAppThreadTest, RunsTheMemberOnItsOwnThreadAndTellsWhenItReturned) {
    CJob* job = new CJob();
    CAppThread thread;
    ASSERT_TRUE(thread.Initialize(job, eng::CallFuncNDSelector(&CJob::Run)));
    // This cannot race: Run stays in its loop until mRelease is set on the next line.
    EXPECT_FALSE(thread.IsEnd());
    job->mRelease = true;
    while (!thread.IsEnd()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(job->mResult, 42);
    EXPECT_EQ(job->mNode, nullptr);
    EXPECT_EQ(job->mData, &thread);
    EXPECT_NE(job->mThread, std::this_thread::get_id());

    testing_support::LogCapture log;
    // A holder that has run once refuses a second job, even though the first has already returned.
    EXPECT_FALSE(thread.Initialize(job, eng::CallFuncNDSelector(&CJob::Run)));
    EXPECT_TRUE(log.HasErrors());
    thread.Terminate();
    job->release();
    eng::AutoreleasePool::current().drain();
}

TEST(CAppEasyTimerTest, CountsDownAndAnOffTimerCountsAsRunning) {
    CAppEasyTimer timer;
    // A timer that was not started reports true from Update but false from IsBusy, so the two
    // answers are not interchangeable.
    EXPECT_TRUE(timer.Update(5.0f));
    EXPECT_FALSE(timer.IsEnable());
    EXPECT_FALSE(timer.IsBusy());

    timer.Initialize(1.0f);
    EXPECT_TRUE(timer.Update(0.4f));
    EXPECT_TRUE(timer.Update(0.4f));
    // Three steps of 0.4 against 1.0 leave 0.6, 0.2 and then -0.2; Update turns false once the
    // remainder drops below zero.
    EXPECT_FALSE(timer.Update(0.4f));
    EXPECT_FALSE(timer.IsBusy());
    EXPECT_FALSE(timer.IsTime());
    // Running out does not switch the timer off; that takes the Reset further down.
    EXPECT_TRUE(timer.IsEnable());

    timer.Initialize(0.5f);
    EXPECT_TRUE(timer.Update(0.5f));  // exactly 0: still busy, no time left
    EXPECT_TRUE(timer.IsBusy());
    EXPECT_FALSE(timer.IsTime());

    timer.Reset();
    EXPECT_FALSE(timer.IsEnable());
    EXPECT_EQ(timer.GetRemaining(), 0.0f);
}

TEST(BQLogTest, WritesUnderItsTagAndCutsLongLines) {
    std::string tag, message;
    eng::LogLevel level = eng::LogLevel::Error;
    // The sink captures locals by reference, so the previous sink must be put back before this
    // test returns.
    eng::LogSink previous = eng::SetLogSink([&](eng::LogLevel l, const std::string& t, const std::string& m) {
        level = l;
        tag = t;
        message = m;
    });
    BQLog("%s %d", "value", 7);
    EXPECT_EQ(tag, "dorsel");
    EXPECT_EQ(level, eng::LogLevel::Debug);
    EXPECT_EQ(message, "value 7");
    BQLog("%s", std::string(20000, 'x').c_str());
    EXPECT_EQ(message.size(), 16384u);
    eng::SetLogSink(previous);
}

TEST(AssertTest, FailedConditionsComposeOneCutLineAndGoOn) {
    EXPECT_EQ(CAppAssert::Compose("CStable.cpp", 42, "deck %d of %s", 3, "ship"),
              "CStable.cpp(42):deck 3 of ship\n");
    // The whole line, terminator included, stays within its 1,024 bytes; the line break is cut first.
    std::string cut = CAppAssert::Compose("a.cpp", 1, "%s", std::string(5000, 'x').c_str());
    // One of the 1,024 bytes is the terminator, which leaves 1,023 characters: 9 for the
    // "a.cpp(1):" prefix and 1,014 of the 5,000 x's.
    EXPECT_EQ(cut.size(), CAppAssert::kLineBytes - 1);
    EXPECT_EQ(cut.substr(0, 9), "a.cpp(1):");
    EXPECT_EQ(cut.back(), 'x');
    // A null file name and a null format both count as empty text.
    EXPECT_EQ(CAppAssert::Compose(nullptr, 7, nullptr), "(7):\n");
    // Both names of the assertion return, whatever the condition, and write nothing.
    std::vector<std::string> lines;
    eng::LogSink previous =
        eng::SetLogSink([&](eng::LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });
    CAppAssert::Assert(false, "a.cpp", 2, "%s", std::string(5000, 'y').c_str());
    CAppTool::Assert(false, "b.cpp", 3, "count %d", 9);
    CAppTool::Assert(true, "b.cpp", 4, "unused");
    eng::SetLogSink(previous);
    EXPECT_TRUE(lines.empty());
}

}  // namespace
