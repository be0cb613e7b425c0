#include "engine/base/MainThreadQueue.h"

#include <memory>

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
    mCalls.push_back(std::move(call));
}

bool MainThreadQueue::postAndWait(std::function<void()> call) {
    if (isMainThread()) {
        call();
        return true;
    }
    auto done = std::make_shared<bool>(false);
    std::unique_lock<std::mutex> lock(mMutex);
    if (mShutdown) return false;
    mCalls.push_back([this, done, call = std::move(call)] {
        call();
        std::lock_guard<std::mutex> doneLock(mMutex);
        *done = true;
        mRan.notify_all();
    });
    mRan.wait(lock, [&] { return mShutdown || *done; });
    return *done;
}

void MainThreadQueue::runPending() {
    std::deque<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        calls.swap(mCalls);
    }
    for (auto& call : calls) call();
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
    mShutdown = false;
}

}  // namespace eng
