/*
 * Hands reads and path lookups on to the file utilities; an empty file still counts as read when
 * they return a buffer for it.
 */
#include "engine/render/RenderFiles.h"

#include "engine/io/FileUtils.h"

namespace eng {

std::string ResolveRenderPath(const std::string& name) {
    if (name.empty()) return std::string();
    return FileUtils::instance()->getFullPath(name);
}

bool ReadRenderFile(const std::string& name, std::vector<uint8_t>* out, bool forLoader) {
    // Emptied first, so a failed read leaves no old bytes with the caller.
    out->clear();
    FileUtils* utils = FileUtils::instance();
    size_t size = 0;
    // The utilities log a missing file themselves.
    FileBytes bytes =
        forLoader ? utils->getFileDataForAsync(name, "rb", &size) : utils->getFileData(name, "rb", &size);
    if (!bytes) return false;
    out->assign(bytes.get(), bytes.get() + size);
    return true;
}

}  // namespace eng
