// Read access to one zip archive (libzip): entries in order, one entry by name or index into a new
// buffer, and extraction of the whole archive into a directory. Extraction refuses archives holding
// names that could leave the target directory (absolute names, "..", backslashes) before writing anything.
#pragma once

#include <cstddef>
#include <functional>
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
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return mArchive != nullptr; }

    // Entries in archive order.
    size_t getEntryCount() const;
    // Name of entry `index`; empty when out of range.
    std::string getEntryName(size_t index) const;
    // True when the archive has an entry named exactly `name`.
    bool hasEntry(const std::string& name) const;

    // Reads one entry into a new buffer; `size` (when given) receives its length, 0 on failure. Null and a
    // logged error when the entry is absent or fails to read (corrupt data, bad checksum).
    FileBytes readEntry(const std::string& name, size_t* size) const;
    FileBytes readEntry(size_t index, size_t* size) const;

    // Writes every entry below `directory` (created when missing); names ending in "/" make directories,
    // 0755. Returns true only when every entry was written. An unsafe name refuses the whole archive
    // before anything is written; other failures stop at the entry that failed. Each failure is logged.
    // With `take`, only the entries whose name it accepts are written (the rest count as done).
    bool extractTo(const std::string& directory,
                   const std::function<bool(const std::string& name)>& take = nullptr) const;

    // True for a relative name without "..", backslashes or NUL bytes and within the length limit.
    static bool isSafeEntryName(const std::string& name);

private:
    bool extractEntry(size_t index, const std::string& name, const std::string& directory) const;

    zip* mArchive = nullptr;
    std::string mPath;
};

// Opens `zipPath` and extracts it into `directory`; false when the archive cannot be opened or any entry
// fails (see ZipArchive::extractTo).
bool UnzipFileToDirectory(const std::string& zipPath, const std::string& directory);

}  // namespace eng
