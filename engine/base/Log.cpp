/*
 * Formats printf-style calls into one line and hands it to the installed sink, or to stderr when
 * there is none. The public variadic functions all go through WriteV, which filters by level
 * first, formats without a lock, then delivers under the mutex that SetLogSink also takes. Lines
 * are therefore delivered one at a time, and the sink is not replaced in mid-call.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {

constexpr const char* kEngineTag = "eng";

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
std::atomic<LogLevel> gMinimumLevel{LogLevel::Debug};

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}

void WriteV(LogLevel level, const char* tag, const char* format, va_list args) {
    if (level < gMinimumLevel) return;
    // The measuring pass uses up its va_list, so it gets a copy and args stays fresh for the real
    // pass.
    va_list copy;
    va_copy(copy, args);
    int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string message(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The extra byte lets vsnprintf write its terminator over the string's own.
    if (length > 0) vsnprintf(message.data(), message.size() + 1, format, args);
    while (!message.empty() && message.back() == '\n') message.pop_back();

    std::lock_guard<std::mutex> lock(SinkMutex());
    // The sink runs with the mutex held, so it must not log or call SetLogSink itself.
    if (Sink()) {
        Sink()(level, tag, message);
    } else {
        fprintf(stderr, "%s/%s: %s\n", LevelName(level), tag, message.c_str());
    }
}

}  // namespace

void LogTagged(LogLevel level, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteV(level, tag ? tag : kEngineTag, format, args);
    va_end(args);
}

void Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteV(LogLevel::Debug, kEngineTag, format, args);
    va_end(args);
}

void LogError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteV(LogLevel::Error, kEngineTag, format, args);
    va_end(args);
}

LogSink SetLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void SetLogLevel(LogLevel level) {
    gMinimumLevel = level;
}

}  // namespace eng
