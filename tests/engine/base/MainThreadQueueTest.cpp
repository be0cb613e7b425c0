#include "engine/base/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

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

// A worker's answer that arrives while a frame is under way waits for the next frame, however fast it
// came, so one frame sequence never depends on the worker's speed; the main thread's own posts do not.
TEST(MainThreadQueueTest, CallsPostedDuringAFrameWaitForTheNextFrame) {
    auto& queue = MainThreadQueue::instance();
    queue.setMainThread();
    std::vector<int> order;
    std::thread([&] { queue.post([&] { order.push_back(1); }); }).join();
    queue.markFrameStart();
    std::thread([&] { queue.post([&] { order.push_back(2); }); }).join();
    // The frame's own work posts too: that runs in this frame's pass.
    queue.post([&] { order.push_back(3); });
    queue.runPostedBeforeFrame();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    queue.markFrameStart();
    queue.runPostedBeforeFrame();
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
    // Nothing left: a further frame runs nothing twice.
    queue.markFrameStart();
    queue.runPostedBeforeFrame();
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(queue.getPendingCount(), 0u);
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
