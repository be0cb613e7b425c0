/*
 * Starts jobs on worker threads and follows them to their end while the test thread plays the main
 * thread. Atomic flags hold a job open, so that states in between can be checked without a race.
 * Waiting is done by pumping the main-thread queue, because a job may itself be blocked on a call
 * posted there.
 */
#include "engine/base/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/base/MainThreadQueue.h"
#include "support/MainThreadPump.h"
#include "support/TestSupport.h"

namespace {

using eng::MainThreadQueue;
using eng::WorkerThread;

TEST(WorkerThreadTest, JobRunsOffTheMainThreadAndHandsItsResultBack) {
    MainThreadQueue::instance().setMainThread();
    WorkerThread worker;
    EXPECT_FALSE(worker.isEnd());
    std::atomic<bool> release{false};
    bool ranOnWorker = false;
    int handedBack = 0;
    ASSERT_TRUE(worker.begin([&] {
        ranOnWorker = !MainThreadQueue::instance().isMainThread();
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The worker waits until the main thread has run its step, as the resource updater does.
        MainThreadQueue::instance().postAndWait([&] { handedBack = 42; });
    }));
    EXPECT_TRUE(worker.isStarted());
    EXPECT_FALSE(worker.isEnd());
    // Until here the job spins on this flag, which is what makes the "not ended" check above
    // certain.
    release = true;
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return worker.isEnd(); }));
    EXPECT_TRUE(ranOnWorker);
    EXPECT_EQ(handedBack, 42);
}

TEST(WorkerThreadTest, SecondBeginAndEmptyJobAreRefused) {
    testing_support::LogCapture log;
    WorkerThread worker;
    EXPECT_FALSE(worker.begin(nullptr));
    // The refused empty job did not use up the worker, so this first real start still succeeds.
    EXPECT_TRUE(worker.begin([] {}));
    // Refused whether or not the first job has already finished: a worker starts once.
    EXPECT_FALSE(worker.begin([] {}));
    EXPECT_TRUE(log.Contains("already started"));
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return worker.isEnd(); }));
}

TEST(WorkerThreadTest, HolderMayGoBeforeTheJobEnds) {
    std::atomic<bool> release{false};
    std::atomic<bool> done{false};
    {
        // The worker is destroyed while its job still spins; a destructor that waited for the job
        // would hang, as `release` is set after this scope.
        WorkerThread worker;
        ASSERT_TRUE(worker.begin([&] {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            done = true;
        }));
    }
    release = true;
    // Also keeps both flags alive until the job, which holds them by reference, has set the last
    // one.
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return done.load(); }));
}

}  // namespace
