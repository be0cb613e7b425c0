// Performance timers for developer builds: per-frame milliseconds of numbered stretches of work with
// their minimum and maximum, and snapshots of every counter in the frame where a watched counter
// peaked. The print operations print nothing in this build. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "app/TSingleton.h"

namespace nsPFW {

class CPerf : public TSingleton<CPerf> {
public:
    // Counter flags.
    enum : uint32_t {
        kFlagStarted = 1,
        kFlagHasValue = 2,
        kFlagUsed = 4,
        kFlagMeasuring = 8,
        kFlagNewMax = 16,
    };
    // The minimum of a cleared counter (ms).
    static constexpr float kClearedMin = 10000.0f;
    static constexpr int kSnapshots = 2;

    struct CObj {
        const char* mName = nullptr;
        int mIndex = 0;
        float mStartMs = 0.0f;
        float mTotal = 0.0f;
        float mLastTotal = 0.0f;
        float mMin = kClearedMin;
        float mMax = 0.0f;
        int mStarts = 0;
        int mStartsAtMax = 0;
        float mSnapTotal[kSnapshots] = {};
        int mSnapStarts[kSnapshots] = {};
        uint32_t mFlags = 0;
    };

    explicit CPerf(int counters);
    ~CPerf();

    // Makes the instance (replacing any) with `counters` counters, and resets the stopwatch.
    static void Initialize(int counters);
    static void Terminate();
    static void Clear();
    static void Start(int index, const char* name);
    static void End(int index);
    // Closes the frame; -1 watches nothing in that slot.
    static void Progress(int watchedA, int watchedB);
    static void Show();
    static void Hide();
    static bool IsShow();
    static void Print(bool first, bool second);
    // Counter i's total of this frame (ms); 0 (logged) without the instance or the counter.
    static float GetTimer(int index);
    static void ModeMSec(bool on);
    static void ResetTimer();
    static float GetMSec();

    const std::vector<CObj>& GetCounters() const { return mCounters; }

private:
    // The instance when it has counters, else null.
    static CPerf* Active();
    // Counter `index`, or null (logged) outside the counters.
    CObj* Counter(int index, const char* operation);

    std::vector<CObj> mCounters;
    uint8_t mShow = 1;
    uint8_t mMSec = 1;
    uint32_t mCleared = 0;
};

}  // namespace nsPFW
