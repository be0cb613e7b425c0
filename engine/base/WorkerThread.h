// Runs one job on a detached thread and tells, through an atomic flag, when it has returned. The job
// must not touch engine objects: it hands its results to the main thread through MainThreadQueue.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace eng {

class WorkerThread {
public:
    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts `job` on a new detached thread. False (logged) when a job was already started on this holder
    // or the thread cannot be created.
    bool begin(std::function<void()> job);
    // True once the job has returned; everything it wrote before returning is visible then.
    bool isEnd() const;
    // True once Begin succeeded.
    bool isStarted() const { return mEnded != nullptr; }

private:
    // Shared with the thread, so a holder destroyed early never leaves the thread writing freed memory.
    std::shared_ptr<std::atomic<bool>> mEnded;
};

}  // namespace eng
