/*
 * Checks for null arguments, then hands the work to the engine's archive and file code.
 */
#include "app/CAppZip.h"

#include "engine/io/ZipArchive.h"

bool CAppZip::UnzipFileToDir(const char* zipPath, const char* directory) {
    if (!zipPath || !directory) return false;
    return eng::UnzipFileToDirectory(zipPath, directory);
}

bool CAppZip::UnzipToDir(const void*, size_t, const char*) {
    return false;
}

eng::FileBytes CAppZip::getFileDataFromZip(const char* zipPath, const char* name, size_t* size) {
    // Cleared before the null checks, so a refused call leaves no old length behind.
    if (size) *size = 0;
    if (!zipPath || !name) return nullptr;
    return eng::FileUtils::instance()->getFileDataFromZip(zipPath, name, size);
}
