/*
 * Builds the assertion line. Both variadic entry points only collect their arguments and leave the
 * work to ComposeV, which formats prefix and message separately, joins them and cuts the result.
 */
#include "app/CAppAssert.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

std::string CAppAssert::ComposeV(const char* file, int line, const char* format, va_list args) {
    char text[kLineBytes];
    int used = snprintf(text, sizeof text, "%s(%d):", file ? file : "", line);
    // snprintf returns the length the full prefix would need, so it is capped to the 1023
    // characters the buffer can hold; a negative error result counts as an empty prefix.
    size_t offset = used < 0 ? 0 : std::min(static_cast<size_t>(used), sizeof text - 1);
    char message[kLineBytes];
    vsnprintf(message, sizeof message, format ? format : "", args);
    // The whole line, newline included, is cut to what the line buffer holds.
    std::string composed(text, offset);
    composed += message;
    composed += '\n';
    // The cut takes the end of the line, so an overlong line loses its line break first.
    if (composed.size() > sizeof text - 1) composed.resize(sizeof text - 1);
    return composed;
}

std::string CAppAssert::Compose(const char* file, int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = ComposeV(file, line, format, args);
    va_end(args);
    return text;
}

void CAppAssert::Assert(bool condition, const char* file, int line, const char* format, ...) {
    if (condition) return;
    va_list args;
    va_start(args, format);
    ComposeV(file, line, format, args);
    va_end(args);
}
