#include "engine/render/RenderFiles.h"

#include <cstdio>
#include <filesystem>

#include "engine/base/Log.h"

namespace eng {

// Until the engine's file utilities are in, names are plain paths (relative to the working directory).
std::string ResolveRenderPath(const std::string& name) {
    std::error_code error;
    if (name.empty() || !std::filesystem::is_regular_file(name, error)) return std::string();
    return name;
}

bool ReadRenderFile(const std::string& name, std::vector<uint8_t>* out, bool forLoader) {
    out->clear();
    std::string path = ResolveRenderPath(name);
    FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!file) {
        LogError("Render: cannot open '%s'", name.c_str());
        return false;
    }
    constexpr size_t kChunk = 64 * 1024;
    size_t used = 0;
    for (;;) {
        out->resize(used + kChunk);
        size_t got = std::fread(out->data() + used, 1, kChunk, file);
        used += got;
        if (got < kChunk) break;
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    out->resize(used);
    if (failed) {
        LogError("Render: reading '%s' failed", name.c_str());
        out->clear();
        return false;
    }
    (void)forLoader;
    return true;
}

}  // namespace eng
