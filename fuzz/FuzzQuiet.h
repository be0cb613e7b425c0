// Fuzz targets drop log lines: rejected inputs log an error each, which would drown the fuzzer's output.
#pragma once

#include "engine/base/Log.h"

inline void SilenceLogOnce() {
    static const bool silenced = [] {
        eng::SetLogSink([](eng::LogLevel, const std::string&, const std::string&) {});
        return true;
    }();
    (void)silenced;
}
