// Test support: runs the engine's main-thread queue until a condition holds, for tests whose results
// come back from a worker thread (HTTP completions, asynchronous texture loads, worker jobs).
#pragma once

#include <chrono>
#include <thread>

#include "engine/base/MainThreadQueue.h"
#include "engine/render/TextureCache.h"

namespace testing_support {

// Long enough for a loaded machine under the sanitizers; a passing test never waits it out.
constexpr std::chrono::milliseconds kPumpLimit = std::chrono::seconds(15);
// Pause between passes, so that the worker gets the processor.
constexpr std::chrono::milliseconds kPumpPause = std::chrono::milliseconds(1);

// Runs the queue's pending calls until `condition()` holds or `limit` has passed; whether it held.
// The condition is checked before each pass. Main thread (the queue's) only.
template <class Condition>
bool PumpMainThreadUntil(Condition condition, std::chrono::milliseconds limit = kPumpLimit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition() && std::chrono::steady_clock::now() < end) {
        eng::MainThreadQueue::instance().runPending();
        if (!condition()) std::this_thread::sleep_for(kPumpPause);
    }
    return condition();
}

// Whether no picture is still loading and nothing waits on the main-thread queue: a screen's pictures
// hold their widgets until they arrive, so a test tears down only once this holds.
inline bool PicturesSettled() {
    return eng::TextureCache::instance().getPendingCount() == 0 &&
           eng::MainThreadQueue::instance().getPendingCount() == 0;
}

}  // namespace testing_support
