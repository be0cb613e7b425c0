// The resource server's files: every regular file of one directory tree, found by the MD5 digest of its
// base name (how the game asks for them) or by the base name itself. Request text never becomes a path:
// only names found in the index are served.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "devserver/WireCodec.h"

namespace devserver {

class ResourceFiles {
public:
    ResourceFiles(const WireCodec& codec, std::filesystem::path directory);

    // The bytes of the file asked for by `name` (digest or base name); nullopt when none. A miss reads
    // the directory again, so files built after the server started are found.
    std::optional<std::string> Read(const std::string& name);

private:
    void Index();

    const WireCodec& mCodec;
    std::filesystem::path mDirectory;
    std::mutex mMutex;
    std::map<std::string, std::filesystem::path> mFiles;  // digest and base name -> file
};

}  // namespace devserver
