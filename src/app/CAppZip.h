// Unpacking of zip archives into a directory and whole-entry reads, for the resource downloads and the
// packaged "resident.zip". Archives holding names that could leave the target directory are refused.
#pragma once

#include <cstddef>

#include "engine/io/FileUtils.h"

class CAppZip {
public:
    CAppZip() = delete;

    // Writes every entry of the archive below `directory` (names ending in "/" make directories, 0755).
    // True only when every entry was written; an unsafe entry name (absolute, "..", backslash) refuses
    // the whole archive before anything is written. Failures are logged.
    static bool UnzipFileToDir(const char* zipPath, const char* directory);
    // Kept for its callers; unpacks nothing and reports false.
    static bool UnzipToDir(const void* bytes, size_t length, const char* directory);
    // The bytes of entry `name` in a new buffer, `size` (when given) its length; null when absent.
    static eng::FileBytes getFileDataFromZip(const char* zipPath, const char* name, size_t* size);
};
