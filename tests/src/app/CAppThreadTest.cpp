// The worker thread holder, the countdown timer and the game's log line.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app/BQLog.h"
#include "app/CAppEasyTimer.h"
#include "app/CAppThread.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "support/TestSupport.h"

namespace {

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
    EXPECT_FALSE(thread.IsEnd());
    job->mRelease = true;
    while (!thread.IsEnd()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(job->mResult, 42);
    EXPECT_EQ(job->mNode, nullptr);
    EXPECT_EQ(job->mData, &thread);
    EXPECT_NE(job->mThread, std::this_thread::get_id());

    testing_support::LogCapture log;
    EXPECT_FALSE(thread.Initialize(job, eng::CallFuncNDSelector(&CJob::Run)));
    EXPECT_TRUE(log.HasErrors());
    thread.Terminate();
    job->release();
    eng::AutoreleasePool::Current().Drain();
}

TEST(CAppEasyTimerTest, CountsDownAndAnOffTimerCountsAsRunning) {
    CAppEasyTimer timer;
    EXPECT_TRUE(timer.Update(5.0f));
    EXPECT_FALSE(timer.IsEnable());
    EXPECT_FALSE(timer.IsBusy());

    timer.Initialize(1.0f);
    EXPECT_TRUE(timer.Update(0.4f));
    EXPECT_TRUE(timer.Update(0.4f));
    EXPECT_FALSE(timer.Update(0.4f));
    EXPECT_FALSE(timer.IsBusy());
    EXPECT_FALSE(timer.IsTime());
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

}  // namespace
