#include "engine/base/MainThreadQueue.h"

#include <memory>

#include "engine/base/Log.h"

namespace eng {

MainThreadQueue& MainThreadQueue::Instance() {
    static MainThreadQueue queue;
    return queue;
}

MainThreadQueue::MainThreadQueue() : mMainThread(std::this_thread::get_id()) {}

void MainThreadQueue::Post(std::function<void()> call) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mShutdown) {
        LogError("MainThreadQueue: post refused after shutdown");
        return;
    }
    mCalls.push_back(std::move(call));
}

bool MainThreadQueue::PostAndWait(std::function<void()> call) {
    if (IsMainThread()) {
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

void MainThreadQueue::RunPending() {
    std::deque<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        calls.swap(mCalls);
    }
    for (auto& call : calls) call();
}

size_t MainThreadQueue::GetPendingCount() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCalls.size();
}

void MainThreadQueue::SetMainThread() {
    std::lock_guard<std::mutex> lock(mMutex);
    mMainThread = std::this_thread::get_id();
}

bool MainThreadQueue::IsMainThread() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return std::this_thread::get_id() == mMainThread;
}

void MainThreadQueue::Shutdown() {
    std::lock_guard<std::mutex> lock(mMutex);
    mShutdown = true;
    mCalls.clear();
    mRan.notify_all();
}

void MainThreadQueue::Restart() {
    std::lock_guard<std::mutex> lock(mMutex);
    mShutdown = false;
}

}  // namespace eng
