// Assertion messages: a failed condition composes "file(line):" and the message into one line, which is
// not output; execution goes on. Kept so call sites read as in a debug build. CAppTool::Assert is the
// same assertion under the tool class's name.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

class CAppAssert {
public:
    // Bytes of the composed line and of the formatted message within it.
    static constexpr size_t kLineBytes = 1024;

    CAppAssert() = delete;

    static void Assert(bool condition, const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // The line a failed assertion composes: "file(line):", the message and a line break, cut to fit
    // kLineBytes with its terminator.
    static std::string Compose(const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    static std::string ComposeV(const char* file, int line, const char* format, va_list args);
};
