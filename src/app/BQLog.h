// The game's one log line: printf-style text at debug level under the fixed tag "dorsel", cut to the
// buffer of the device's log call. Any thread (the buffer is on the caller's stack).
#pragma once

#include <cstddef>

// Bytes of the line buffer, with its terminating zero: longer text is cut to one less.
constexpr size_t kBQLogBufferBytes = 16385;
// Tag of every line.
constexpr const char* kBQLogTag = "dorsel";

void BQLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
