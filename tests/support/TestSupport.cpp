/*
 * Gives tests captured logs, temporary directories and the locations of the source, build and
 * content trees. Log capture swaps the global sink and puts the former one back on destruction, so
 * nested captures must end in reverse order of creation. The path helpers look at the environment
 * on each call and fall back to paths compiled in.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <random>

namespace testing_support {

LogCapture::LogCapture() {
    mPrevious =
        eng::SetLogSink([this](eng::LogLevel level, const std::string& tag, const std::string& message) {
            // Lines may be logged from other threads, so the sink and the readers share this
            // mutex.
            std::lock_guard<std::mutex> lock(mMutex);
            mLines.push_back(tag + ": " + message);
            if (level == eng::LogLevel::Error) mHasErrors = true;
        });
}

LogCapture::~LogCapture() {
    eng::SetLogSink(std::move(mPrevious));
}

std::vector<std::string> LogCapture::GetLines() const {
    std::lock_guard<std::mutex> lock(mMutex);
    // The copy is made under the lock, so the caller can walk it while logging goes on.
    return mLines;
}

bool LogCapture::Contains(const std::string& text) const {
    std::lock_guard<std::mutex> lock(mMutex);
    for (const std::string& line : mLines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

bool LogCapture::HasErrors() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mHasErrors;
}

TempDir::TempDir() {
    std::random_device device;
    for (;;) {
        mPath = std::filesystem::temp_directory_path() / ("brivel-test-" + std::to_string(device()));
        std::error_code error;
        // True only when the directory was newly made; a name already taken leads to another
        // random number, so two runs never share one.
        if (std::filesystem::create_directory(mPath, error)) break;
    }
}

TempDir::~TempDir() {
    std::error_code error;
    // The error-code overload reports a failed removal without throwing out of the destructor.
    std::filesystem::remove_all(mPath, error);
}

// The environment may point a test at another tree; otherwise the trees this harness was built from.
static std::filesystem::path FromEnvironment(const char* name, const char* builtIn) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return value && *value ? std::filesystem::path(value) : std::filesystem::path(builtIn);
}

std::filesystem::path SourceDir() {
    return FromEnvironment("BRIVEL_SOURCE_DIR", BRIVEL_SOURCE_DIR);
}
std::filesystem::path BuildDir() {
    return FromEnvironment("BRIVEL_BUILD_DIR", BRIVEL_BUILD_DIR);
}

std::filesystem::path BuiltContentDir() {
    const std::filesystem::path build = BuildDir();
    // With the build tree given as out/tests, out/tests/content is tried first and then
    // out/content. One of the three subfolders must exist, so a bare content folder is not enough.
    for (const std::filesystem::path& dir : {build, build.parent_path()}) {
        for (const char* made : {"UI", "txp", "parts"}) {
            if (std::filesystem::exists(dir / "content" / made)) return dir / "content";
        }
    }
    // Nothing was found: the returned path may not exist.
    return build / "content";
}

void KeepScreenshot(const std::filesystem::path& shot, const std::string& file) {
    const char* dir = std::getenv("BRIVEL_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0') return;
    std::filesystem::create_directories(dir);
    // Overwrites, so that a repeated run replaces its earlier picture instead of failing.
    std::filesystem::copy_file(shot, std::filesystem::path(dir) / file,
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace testing_support
