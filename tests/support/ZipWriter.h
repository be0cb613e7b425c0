// Writes small zip archives for tests (libzip, entries stored uncompressed, in the order given).
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ZipEntry {
    std::string name;  // a name ending in "/" is a folder entry
    std::string data;
};

// True when the archive was written.
bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries);

}  // namespace testing_support
