/*
 * Keeps a mutex-guarded queue of calls, each numbered and marked with whether the main thread
 * posted it. runDue moves the due calls out under the lock and runs them after releasing it, so a
 * running call can post again without deadlock. postAndWait sleeps on a condition variable tied to
 * the same mutex, which its finished call or shutdown signals.
 */
#include "engine/base/MainThreadQueue.h"

#include <memory>
#include <vector>

#include "engine/base/Log.h"

namespace eng {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue queue;
    return queue;
}

MainThreadQueue::MainThreadQueue() : mMainThread(std::this_thread::get_id()) {}

void MainThreadQueue::post(std::function<void()> call) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mShutdown) {
        LogError("MainThreadQueue: post refused after shutdown");
        return;
    }
    push(std::move(call));
}

void MainThreadQueue::push(std::function<void()> call) {
    // The caller must hold mMutex, which is why the thread ids are compared here: isMainThread
    // would lock it again.
    mCalls.push_back(Call{std::move(call), mPosted++, std::this_thread::get_id() == mMainThread});
}

bool MainThreadQueue::postAndWait(std::function<void()> call) {
    if (isMainThread()) {
        call();
        return true;
    }
    // Shared with the queued lambda, because shutdown can end this wait while the call is already
    // running, and the lambda then sets the flag after this function has returned.
    auto done = std::make_shared<bool>(false);
    std::unique_lock<std::mutex> lock(mMutex);
    if (mShutdown) return false;
    push([this, done, call = std::move(call)] {
        call();
        std::lock_guard<std::mutex> doneLock(mMutex);
        *done = true;
        mRan.notify_all();
    });
    mRan.wait(lock, [&] { return mShutdown || *done; });
    return *done;
}

template <typename Due>
void MainThreadQueue::runDue(Due due) {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::deque<Call> waiting;
        for (Call& entry : mCalls) {
            if (due(entry)) {
                calls.push_back(std::move(entry.call));
            } else {
                waiting.push_back(std::move(entry));
            }
        }
        mCalls.swap(waiting);
    }
    for (auto& call : calls) call();
}

void MainThreadQueue::runPending() {
    runDue([](const Call&) { return true; });
}

void MainThreadQueue::markFrameStart() {
    std::lock_guard<std::mutex> lock(mMutex);
    mFrameMark = mPosted;
}

void MainThreadQueue::runPostedBeforeFrame() {
    // With a mark of 5, calls 0 to 4 run; call 5 from a worker waits, while call 6 from the main
    // thread runs.
    runDue([mark = mFrameMark](const Call& entry) { return entry.number < mark || entry.fromMain; });
}

size_t MainThreadQueue::getPendingCount() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCalls.size();
}

void MainThreadQueue::setMainThread() {
    std::lock_guard<std::mutex> lock(mMutex);
    mMainThread = std::this_thread::get_id();
}

bool MainThreadQueue::isMainThread() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return std::this_thread::get_id() == mMainThread;
}

void MainThreadQueue::shutdown() {
    std::lock_guard<std::mutex> lock(mMutex);
    mShutdown = true;
    mCalls.clear();
    mRan.notify_all();
}

void MainThreadQueue::restart() {
    std::lock_guard<std::mutex> lock(mMutex);
    // Numbering carries on across a restart, as mPosted and mFrameMark are not reset.
    mShutdown = false;
}

}  // namespace eng
