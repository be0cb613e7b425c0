/*
 * Serves file contents by looking names up in a table that is filled on demand. The constructor
 * reads nothing, so the first Read finds the table empty and builds it through Index. The mutex
 * guards the table, and Index must run with it held.
 */
#include "devserver/ResourceFiles.h"

#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace devserver {

ResourceFiles::ResourceFiles(const WireCodec& codec, std::filesystem::path directory)
    : mCodec(codec), mDirectory(std::move(directory)) {}

void ResourceFiles::Index() {
    mFiles.clear();
    std::error_code error;
    if (mDirectory.empty() || !std::filesystem::is_directory(mDirectory, error)) return;
    for (auto it = std::filesystem::recursive_directory_iterator(mDirectory, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file()) continue;
        std::string name = it->path().filename().string();
        // emplace keeps the first entry, so of two files with the same base name in different
        // folders the one visited first is served.
        mFiles.emplace(mCodec.Md5Hex(name), it->path());
        mFiles.emplace(name, it->path());
    }
}

std::optional<std::string> ResourceFiles::Read(const std::string& name) {
    std::filesystem::path file;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto found = mFiles.find(name);
        if (found == mFiles.end()) {
            Index();
            found = mFiles.find(name);
            if (found == mFiles.end()) return std::nullopt;
        }
        // The path is copied out so that the file can be read without the lock, while another
        // request may rebuild the table.
        file = found->second;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        eng::LogTagged(eng::LogLevel::Error, "devserver", "cannot read resource file %s",
                       file.string().c_str());
        return std::nullopt;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    // An empty file gives an empty string, not nullopt.
    return bytes.str();
}

}  // namespace devserver
