// The manifest of the resource sources: which sets each version builds, and the newest version (which the
// host's dev server announces). Apart from the builder, so that a program reading the manifest links no
// zip writer.
#include "respack/ResourcePack.h"

#include <fstream>
#include <set>
#include <sstream>

namespace respack {

namespace {

namespace fs = std::filesystem;

// Five digits: set lists are "%05d.txt".
constexpr unsigned long kMaxVersion = 99999;

// A name the game can ask for and store flat: no folder, nothing that leaves a directory.
bool IsFlatName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

bool ReadBytes(const fs::path& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    *bytes = text.str();
    return !in.bad();
}

}  // namespace

bool ReadManifest(const std::string& text, std::vector<tSetSource>* sets, std::string* error) {
    std::istringstream in(text);
    std::string line;
    std::set<std::pair<unsigned, std::string>> seen;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = "line " + std::to_string(number) + ": ";
        std::istringstream words(line);
        std::string version;
        if (!(words >> version) || version[0] == '#') continue;
        tSetSource set;
        if (version.find_first_not_of("0123456789") != std::string::npos || version.size() > 5 ||
            std::stoul(version) == 0 || std::stoul(version) > kMaxVersion) {
            *error = where + "\"" + version + "\" is not a version from 1 to 99999";
            return false;
        }
        set.mVersion = static_cast<unsigned>(std::stoul(version));
        if (!(words >> set.mName) || !IsFlatName(set.mName)) {
            *error = where + "a set needs a plain file name";
            return false;
        }
        for (std::string file; words >> file;) set.mFiles.push_back(file);
        if (set.mFiles.empty()) {
            *error = where + "the set " + set.mName + " names no files";
            return false;
        }
        if (!sets->empty() && set.mVersion < sets->back().mVersion) {
            *error = where + "versions must come in ascending order";
            return false;
        }
        if (!seen.insert({set.mVersion, set.mName}).second) {
            *error = where + "the set " + set.mName + " is already in version " + version;
            return false;
        }
        sets->push_back(std::move(set));
    }
    return true;
}

bool ReadNewestVersion(const fs::path& source, unsigned* version, std::string* error) {
    std::string manifest;
    if (!ReadBytes(source / kManifestName, &manifest)) {
        *error = "cannot read " + (source / kManifestName).string();
        return false;
    }
    std::vector<tSetSource> sets;
    if (!ReadManifest(manifest, &sets, error)) {
        *error = kManifestName + std::string(", ") + *error;
        return false;
    }
    if (sets.empty()) {
        *error = kManifestName + std::string(" names no set");
        return false;
    }
    // Versions come in ascending order.
    *version = sets.back().mVersion;
    return true;
}

}  // namespace respack
