/*
 * Formats into a stack buffer and passes the result through "%s", so percent signs in it stay
 * plain text.
 */
#include "app/BQLog.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/Log.h"

void BQLog(const char* format, ...) {
    char buffer[kBQLogBufferBytes];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    eng::LogTagged(eng::LogLevel::Debug, kBQLogTag, "%s", buffer);
}
