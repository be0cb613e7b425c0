// Read access to one zip archive (libzip): entries in order, one entry by name or index into a new
// buffer, and extraction of the whole archive into a directory. Extraction refuses archives holding
// names that could leave the target directory (absolute names, "..", backslashes) before writing anything.
#pragma once

#include <cstddef>
#include <string>

#include "engine/io/FileUtils.h"

struct zip;

namespace eng {

class ZipArchive {
public:
    // Longest entry name accepted, in bytes.
    static constexpr size_t kMaxEntryNameLength = 512;

    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Opens the archive at `path` read-only (closing any open one). False, logged, when it is missing or
    // not a readable zip archive.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return mArchive != nullptr; }

    // Entries in archive order.
    size_t GetEntryCount() const;
    // Name of entry `index`; empty when out of range.
    std::string GetEntryName(size_t index) const;
    // True when the archive has an entry named exactly `name`.
    bool HasEntry(const std::string& name) const;

    // Reads one entry into a new buffer; `size` (when given) receives its length, 0 on failure. Null and a
    // logged error when the entry is absent or fails to read (corrupt data, bad checksum).
    FileBytes ReadEntry(const std::string& name, size_t* size) const;
    FileBytes ReadEntry(size_t index, size_t* size) const;

    // Writes every entry below `directory` (created when missing); names ending in "/" make directories,
    // 0755. Returns true only when every entry was written. An unsafe name refuses the whole archive
    // before anything is written; other failures stop at the entry that failed. Each failure is logged.
    bool ExtractTo(const std::string& directory) const;

    // True for a relative name without "..", backslashes or NUL bytes and within the length limit.
    static bool IsSafeEntryName(const std::string& name);

private:
    bool ExtractEntry(size_t index, const std::string& name, const std::string& directory) const;

    zip* mArchive = nullptr;
    std::string mPath;
};

// Opens `zipPath` and extracts it into `directory`; false when the archive cannot be opened or any entry
// fails (see ZipArchive::ExtractTo).
bool UnzipFileToDirectory(const std::string& zipPath, const std::string& directory);

}  // namespace eng
