#include "engine/base/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using eng::MainThreadQueue;

TEST(MainThreadQueueTest, WorkerCallsRunOnTheMainThreadInPostOrder) {
    auto& queue = MainThreadQueue::Instance();
    queue.SetMainThread();
    std::vector<int> order;
    std::thread worker([&] {
        queue.Post([&] { order.push_back(1); });
        queue.Post([&] {
            order.push_back(2);
            EXPECT_TRUE(MainThreadQueue::Instance().IsMainThread());
            // Posted during the pass: waits for the next one.
            MainThreadQueue::Instance().Post([&] { order.push_back(3); });
        });
    });
    worker.join();
    queue.RunPending();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    queue.RunPending();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueueTest, PostAndWaitReturnsAfterTheMainThreadRanIt) {
    auto& queue = MainThreadQueue::Instance();
    queue.SetMainThread();
    std::atomic<bool> returned{false};
    bool ran = false;
    std::thread worker([&] {
        EXPECT_TRUE(queue.PostAndWait([&] { ran = true; }));
        returned = true;
    });
    while (queue.GetPendingCount() == 0) std::this_thread::yield();
    EXPECT_FALSE(returned.load());
    queue.RunPending();
    worker.join();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(returned.load());
}

TEST(MainThreadQueueTest, ShutdownReleasesWaitersWithoutRunningTheirCalls) {
    auto& queue = MainThreadQueue::Instance();
    queue.SetMainThread();
    bool ran = false;
    bool result = true;
    std::thread worker([&] { result = queue.PostAndWait([&] { ran = true; }); });
    while (queue.GetPendingCount() == 0) std::this_thread::yield();
    queue.Shutdown();
    worker.join();
    EXPECT_FALSE(result);
    EXPECT_FALSE(ran);
    queue.Restart();
}

}  // namespace
