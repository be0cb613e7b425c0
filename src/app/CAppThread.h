// One member-function job on a detached worker thread, and whether it has returned. The job runs the
// target's member with a null node and this holder as data; it must touch only what the target guards
// itself (never the engine). The holder is released or terminated only after IsEnd() turned true.
#pragma once

#include "engine/base/Selectors.h"
#include "engine/base/WorkerThread.h"

namespace eng {
class CallFuncND;
class Ref;
}  // namespace eng

class CAppThread {
public:
    CAppThread() = default;
    ~CAppThread();
    CAppThread(const CAppThread&) = delete;
    CAppThread& operator=(const CAppThread&) = delete;

    // Starts target->*member(null, this) on a new detached thread; false (logged) when the thread cannot
    // be made or this holder already ran a job.
    bool Initialize(eng::Ref* target, eng::SEL_CallFuncND member);
    // True once the job has returned; its writes are visible then.
    bool IsEnd() const;
    // Lets go of the job (main thread). Neither stops nor waits for the thread.
    void Terminate();

private:
    eng::CallFuncND* mJob = nullptr;
    eng::WorkerThread mThread;
};
