/*
 * Starts a job on a detached thread and signals its end through a flag shared by thread and
 * holder.
 */
#include "engine/base/WorkerThread.h"

#include <system_error>
#include <thread>

#include "engine/base/Log.h"

namespace eng {

bool WorkerThread::begin(std::function<void()> job) {
    if (mEnded) {
        LogError("WorkerThread: a job was already started on this holder");
        return false;
    }
    if (!job) {
        LogError("WorkerThread: no job given");
        return false;
    }
    auto ended = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread thread([ended, job = std::move(job)] {
            job();
            // Pairs with the acquire load in isEnd().
            ended->store(true, std::memory_order_release);
        });
        thread.detach();
    } catch (const std::system_error& error) {
        LogError("WorkerThread: cannot create a thread (%s)", error.what());
        return false;
    }
    // Set only once the thread exists, so after a failed start begin() can be called again.
    mEnded = std::move(ended);
    return true;
}

bool WorkerThread::isEnd() const {
    return mEnded && mEnded->load(std::memory_order_acquire);
}

}  // namespace eng
