#include "engine/base/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using eng::MainThreadQueue;

TEST(MainThreadQueueTest, WorkerCallsRunOnTheMainThreadInPostOrder) {
    auto& queue = MainThreadQueue::instance();
    queue.setMainThread();
    std::vector<int> order;
    std::thread worker([&] {
        queue.post([&] { order.push_back(1); });
        queue.post([&] {
            order.push_back(2);
            EXPECT_TRUE(MainThreadQueue::instance().isMainThread());
            // Posted during the pass: waits for the next one.
            MainThreadQueue::instance().post([&] { order.push_back(3); });
        });
    });
    worker.join();
    queue.runPending();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    queue.runPending();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueueTest, PostAndWaitReturnsAfterTheMainThreadRanIt) {
    auto& queue = MainThreadQueue::instance();
    queue.setMainThread();
    std::atomic<bool> returned{false};
    bool ran = false;
    std::thread worker([&] {
        EXPECT_TRUE(queue.postAndWait([&] { ran = true; }));
        returned = true;
    });
    while (queue.getPendingCount() == 0) std::this_thread::yield();
    EXPECT_FALSE(returned.load());
    queue.runPending();
    worker.join();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(returned.load());
}

TEST(MainThreadQueueTest, ShutdownReleasesWaitersWithoutRunningTheirCalls) {
    auto& queue = MainThreadQueue::instance();
    queue.setMainThread();
    bool ran = false;
    bool result = true;
    std::thread worker([&] { result = queue.postAndWait([&] { ran = true; }); });
    while (queue.getPendingCount() == 0) std::this_thread::yield();
    queue.shutdown();
    worker.join();
    EXPECT_FALSE(result);
    EXPECT_FALSE(ran);
    queue.restart();
}

}  // namespace
