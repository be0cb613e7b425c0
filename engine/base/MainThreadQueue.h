// The one hand-off from worker threads (HTTP, texture loader, resource updater) to the main thread.
// The director runs the pending calls once per frame; nothing else runs them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace eng {

class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    // Queues `call` for the main thread's next pass. Any thread.
    void post(std::function<void()> call);
    // Queues `call` and blocks until the main thread has run it. Worker threads only: from the main
    // thread it runs `call` at once. Returns false (without running it) once the queue is shut down.
    bool postAndWait(std::function<void()> call);
    // Runs the calls queued before this pass began; calls they post wait for the next pass. Main thread.
    void runPending();
    // The director's frame boundary: calls that worker threads post after this wait for the next
    // frame's pass, so a worker's answer lands on one frame however fast the worker is. Main thread.
    void markFrameStart();
    // Runs the calls queued before the last markFrameStart and those the main thread posted since, in
    // post order; calls they post wait for the next pass. Main thread.
    void runPostedBeforeFrame();
    // Number of calls waiting.
    size_t getPendingCount() const;

    // Marks the calling thread as the main thread (the first thread to use the queue is, by default).
    void setMainThread();
    bool isMainThread() const;

    // Drops the waiting calls and releases every postAndWait caller with false; later posts are refused.
    void shutdown();
    // Accepts posts again after a shutdown (tests and a restarted host).
    void restart();

private:
    MainThreadQueue();

    mutable std::mutex mMutex;
    std::condition_variable mRan;
    struct Call {
        std::function<void()> call;
        uint64_t number = 0;    // its place among all posts
        bool fromMain = false;  // posted by the main thread
    };
    void push(std::function<void()> call);
    // Takes off the queue (under the lock) the calls `due` picks, keeping the rest in order, and runs them.
    template <typename Due>
    void runDue(Due due);

    std::deque<Call> mCalls;
    // Calls ever posted; the mark is that count at the frame's start.
    uint64_t mPosted = 0;
    uint64_t mFrameMark = 0;
    std::thread::id mMainThread;
    bool mShutdown = false;
};

}  // namespace eng
