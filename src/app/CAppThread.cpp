#include "app/CAppThread.h"

#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"

CAppThread::~CAppThread() {
    Terminate();
}

bool CAppThread::Initialize(eng::Ref* target, eng::SEL_CallFuncND member) {
    if (mThread.isStarted()) {
        eng::LogError("worker holder reused: one job per holder");
        return false;
    }
    Terminate();
    mJob = eng::CallFuncND::create(target, member, this);
    mJob->retain();
    // The job object stays retained by this holder until Terminate, which its user calls only after
    // the job has returned, so the worker never outlives it.
    eng::CallFuncND* job = mJob;
    return mThread.begin([job] { job->execute(); });
}

bool CAppThread::IsEnd() const {
    return mThread.isEnd();
}

void CAppThread::Terminate() {
    if (mJob) mJob->release();
    mJob = nullptr;
}
