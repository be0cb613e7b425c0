// Small helpers every test program shares: captured log lines, scratch directories, kept screenshots.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testing_support {

// Collects every log line while alive, instead of printing it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines as "<tag>: <message>".
    std::vector<std::string> GetLines() const;
    // True when some line contains `text`.
    bool Contains(const std::string& text) const;
    bool HasErrors() const;

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
    bool mHasErrors = false;
    eng::LogSink mPrevious;
};

// A fresh directory below the system's temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& GetPath() const { return mPath; }
    // Path of `name` inside the directory, as text, with the directory's separator.
    std::string File(const std::string& name) const { return (mPath / name).string(); }

private:
    std::filesystem::path mPath;
};

// Root of the source tree and of the build tree (set by CTest; falls back to the working directory).
std::filesystem::path SourceDir();
std::filesystem::path BuildDir();
// The content the build makes (pictures, layouts, tables, sounds): below the build tree, or below its
// parent when CTest runs a test from <build>/tests without passing the tree on.
std::filesystem::path BuiltContentDir();
// Copies a screenshot the test saved into $BRIVEL_SCREENSHOT_DIR under `file` when that is set, so a run
// can gather the pictures; nothing otherwise.
void KeepScreenshot(const std::filesystem::path& shot, const std::string& file);

}  // namespace testing_support
