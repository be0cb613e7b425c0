// Test support: a fresh scratch folder as the engine's writable directory, for tests that read and write
// the game's files. The file utilities are made anew for it and dropped again at the end, so no test sees
// another's search paths, layer or writable directory.
#pragma once

#include <string>

#include "support/TestSupport.h"

namespace testing_support {

class ScratchWritableFolder {
public:
    // Purges the installed file utilities and points a plain one's writable directory at the folder.
    ScratchWritableFolder();
    // Purges the file utilities (whatever a test installed) before the folder goes.
    ~ScratchWritableFolder();
    ScratchWritableFolder(const ScratchWritableFolder&) = delete;
    ScratchWritableFolder& operator=(const ScratchWritableFolder&) = delete;

    const TempDir& GetDir() const { return mDir; }
    const std::filesystem::path& GetPath() const { return mDir.GetPath(); }
    // Path of `name` inside the folder.
    std::string File(const std::string& name) const { return mDir.File(name); }

private:
    TempDir mDir;
};

}  // namespace testing_support
