// A guard for the battle fixtures: while alive it watches the log (every line still reaches the sink it
// found) for the scratch surface's build failing, so that a fixture can fail a test whose hulls were never
// read back instead of letting it pass on a surface that does not exist.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"

namespace battle_testing {

class ScratchSurfaceGuard {
public:
    // What the scratch surface logs when it cannot be built.
    static constexpr const char* kNotBuilt = "the scratch surface is not built";

    ScratchSurfaceGuard() {
        mPrevious =
            eng::SetLogSink([this](eng::LogLevel level, const std::string& tag, const std::string& text) {
                if (text.find(kNotBuilt) != std::string::npos) ++mFailures;
                if (mPrevious) {
                    mPrevious(level, tag, text);
                } else {
                    std::fprintf(stderr, "%s: %s\n", tag.c_str(), text.c_str());
                }
            });
    }
    ~ScratchSurfaceGuard() { eng::SetLogSink(std::move(mPrevious)); }
    ScratchSurfaceGuard(const ScratchSurfaceGuard&) = delete;
    ScratchSurfaceGuard& operator=(const ScratchSurfaceGuard&) = delete;

    int Failures() const { return mFailures; }
    // Fails the running test when a scratch surface was not built while the guard watched.
    void Check() const {
        EXPECT_EQ(mFailures, 0) << "a scratch surface was not built (a renderer without pixels?)";
    }

private:
    std::atomic<int> mFailures{0};
    eng::LogSink mPrevious;
};

}  // namespace battle_testing
