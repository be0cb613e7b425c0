/*
 * Adds up, per numbered counter, the milliseconds between Start and End within a frame, and folds
 * them into a minimum, a maximum and snapshots when Progress closes the frame. Progress also
 * restarts the shared gTimer, so start stamps count from the last reset and a Start and its End
 * must fall in the same frame. Start, End, Progress, Clear and the show calls do nothing while
 * there is no instance or it has no counters.
 */
#include "app/CPerf.h"

#include "app/CPerformanceCounter.h"
#include "engine/base/Log.h"

namespace nsPFW {

namespace {

constexpr float kMillisPerSecond = 1000.0f;

}  // namespace

CPerf::CPerf(int counters) : mCounters(counters > 0 ? static_cast<size_t>(counters) : 0) {
    for (size_t i = 0; i < mCounters.size(); ++i) mCounters[i].mIndex = static_cast<int>(i);
    mpInstance = this;
}

CPerf::~CPerf() {
    if (mpInstance == this) mpInstance = nullptr;
}

void CPerf::Initialize(int counters) {
    // The destructor clears mpInstance and the constructor sets it again, so the new object needs
    // no assignment here and a second Terminate just deletes null.
    delete mpInstance;
    new CPerf(counters);
    ResetTimer();
}

void CPerf::Terminate() {
    delete mpInstance;
}

CPerf* CPerf::Active() {
    return mpInstance != nullptr && !mpInstance->mCounters.empty() ? mpInstance : nullptr;
}

CPerf::CObj* CPerf::Counter(int index, const char* operation) {
    if (index < 0 || static_cast<size_t>(index) >= mCounters.size()) {
        eng::LogError("CPerf::%s: no counter %d of %zu", operation, index, mCounters.size());
        return nullptr;
    }
    return &mCounters[static_cast<size_t>(index)];
}

void CPerf::Clear() {
    CPerf* perf = Active();
    if (perf == nullptr) return;
    for (CObj& counter : perf->mCounters) {
        const int index = counter.mIndex;
        counter = CObj();
        counter.mIndex = index;
    }
    perf->mCleared = 0;
}

void CPerf::Start(int index, const char* name) {
    CPerf* perf = Active();
    CObj* counter = perf != nullptr ? perf->Counter(index, "Start") : nullptr;
    if (counter == nullptr) return;
    // The first Start of a frame drops the previous total; later ones add to it. Starts at 2 and 7
    // ms with Ends at 5 and 8 ms give mTotal 3 + 1 = 4 and mStarts 2.
    if ((counter->mFlags & kFlagUsed) == 0) {
        counter->mStarts = 0;
        counter->mTotal = 0.0f;
    }
    counter->mName = name;
    counter->mFlags |= kFlagStarted | kFlagUsed | kFlagMeasuring;
    ++counter->mStarts;
    counter->mStartMs = GetMSec();
}

void CPerf::End(int index) {
    CPerf* perf = Active();
    CObj* counter = perf != nullptr ? perf->Counter(index, "End") : nullptr;
    if (counter == nullptr) return;
    constexpr uint32_t kRunning = kFlagUsed | kFlagMeasuring;
    // An End without a running Start, or one whose Start came before the last Progress, adds
    // nothing.
    if ((counter->mFlags & kRunning) != kRunning) return;
    counter->mFlags &= ~kFlagMeasuring;
    counter->mTotal += GetMSec() - counter->mStartMs;
}

void CPerf::Progress(int watchedA, int watchedB) {
    CPerf* perf = Active();
    if (perf == nullptr) return;
    ResetTimer();
    for (CObj& counter : perf->mCounters) {
        counter.mFlags &= ~kFlagNewMax;
        // A counter still measuring when the frame closes is left out, so an unfinished total
        // can't disturb the minimum or maximum.
        if ((counter.mFlags & kFlagUsed) != 0 && (counter.mFlags & kFlagMeasuring) == 0) {
            counter.mLastTotal = counter.mTotal;
            counter.mFlags |= kFlagHasValue;
            if (counter.mTotal > counter.mMax) {
                counter.mMax = counter.mTotal;
                counter.mFlags |= kFlagNewMax;
                counter.mStartsAtMax = counter.mStarts;
            }
            if (counter.mTotal < counter.mMin) counter.mMin = counter.mTotal;
        }
        // Dropping kFlagUsed makes the next Start begin a fresh total; until then mTotal stays
        // readable through GetTimer.
        counter.mFlags &= ~(kFlagUsed | kFlagMeasuring);
    }
    const int watched[kSnapshots] = {watchedA, watchedB};
    for (int slot = 0; slot < kSnapshots; ++slot) {
        if (watched[slot] < 0) continue;
        // Snapshots need a pass of their own: mLastTotal must be settled for the whole frame
        // before it is copied.
        const CObj* peak = perf->Counter(watched[slot], "Progress");
        if (peak == nullptr || (peak->mFlags & kFlagNewMax) == 0) continue;
        for (CObj& counter : perf->mCounters) {
            counter.mSnapTotal[slot] = counter.mLastTotal;
            counter.mSnapStarts[slot] = counter.mStarts;
        }
    }
}

void CPerf::Show() {
    if (CPerf* perf = Active()) perf->mShow = 1;
}

void CPerf::Hide() {
    if (CPerf* perf = Active()) perf->mShow = 0;
}

bool CPerf::IsShow() {
    const CPerf* perf = Active();
    return perf != nullptr && perf->mShow != 0;
}

void CPerf::Print(bool, bool) {
    // Both print forms are silent in this build; the counters are read through GetCounters.
}

float CPerf::GetTimer(int index) {
    if (mpInstance == nullptr) {
        eng::LogError("CPerf::GetTimer: no performance timers");
        return 0.0f;
    }
    const CObj* counter = mpInstance->Counter(index, "GetTimer");
    return counter != nullptr ? counter->mTotal : 0.0f;
}

void CPerf::ModeMSec(bool on) {
    if (mpInstance == nullptr) {
        eng::LogError("CPerf::ModeMSec: no performance timers");
        return;
    }
    mpInstance->mMSec = on ? 1 : 0;
}

void CPerf::ResetTimer() {
    gTimer.Reset();
}

float CPerf::GetMSec() {
    return static_cast<float>(gTimer.Present() * kMillisPerSecond);
}

}  // namespace nsPFW
