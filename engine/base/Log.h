// The one logging function of the engine and the game: tagged lines to stderr, or to a sink that tests
// install. Thread-safe; never give it secrets (keys, transfer codes, network ids).
#pragma once

#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

// Receives each finished line (without the trailing newline).
using LogSink = std::function<void(LogLevel level, const std::string& tag, const std::string& message)>;

// Writes one printf-style line under `tag`.
void LogTagged(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Debug line under the engine's tag.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Error line under the engine's tag.
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink (an empty one restores stderr); returns the previous one.
LogSink SetLogSink(LogSink sink);
// Lines below `level` are dropped (default: Debug, everything passes).
void SetLogLevel(LogLevel level);

}  // namespace eng
