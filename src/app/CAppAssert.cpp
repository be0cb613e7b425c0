#include "app/CAppAssert.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string ComposeV(const char* file, int line, const char* format, va_list args) {
    char text[CAppAssert::kLineBytes];
    int used = snprintf(text, sizeof text, "%s(%d):", file ? file : "", line);
    size_t offset = used < 0 ? 0 : std::min(static_cast<size_t>(used), sizeof text - 1);
    char message[CAppAssert::kLineBytes];
    vsnprintf(message, sizeof message, format ? format : "", args);
    snprintf(text + offset, sizeof text - offset, "%s\n", message);
    return text;
}

}  // namespace

void CAppAssert::Assert(bool condition, const char* file, int line, const char* format, ...) {
    if (condition) return;
    va_list args;
    va_start(args, format);
    ComposeV(file, line, format, args);
    va_end(args);
}
