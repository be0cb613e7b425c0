// Assertion messages: a failed condition composes "file(line):" and the message into one line, which is
// not output; execution goes on. Kept so call sites read as in a debug build.
#pragma once

#include <cstddef>

class CAppAssert {
public:
    // Bytes of the composed line and of the formatted message within it.
    static constexpr size_t kLineBytes = 1024;

    CAppAssert() = delete;

    static void Assert(bool condition, const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
};
