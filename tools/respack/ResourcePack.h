// Builds the resource server's directory from the readable resource sources: per version its file list
// ("filelist%d.xtb", a table image of "tFL" names), its set list ("%05d.txt") and its zipped sets of
// enciphered ".e" files, every file named by the MD5 digest of its name, as the game asks for it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace respack {

// The manifest of the sources: "versions.txt" in the source folder.
inline constexpr const char* kManifestName = "versions.txt";

// One zipped set of a version: its name and its files (paths below the source folder).
struct tSetSource {
    unsigned mVersion = 0;
    std::string mName;
    std::vector<std::string> mFiles;
};

// One file written to the server directory: the name the game asks for and its digest (the file name).
struct tServed {
    std::string mName;
    std::string mDigest;
};

// Reads a manifest: one set a line, "<version> <set name> <file>...", "#" lines and blank lines
// skipped, versions in ascending order. False with `error` naming the line.
bool ReadManifest(const std::string& text, std::vector<tSetSource>* sets, std::string* error);

// The name and bytes a source file has inside a set (before the cipher): a master table's rows
// ("txp/<table>.json") become its table image "<table>.xtb", a plain-text picture ("<name>.ppm", P3)
// becomes "<name>.png", anything else is taken as it is. False with `error`.
bool ConvertSource(const std::filesystem::path& file, std::string* name, std::string* bytes,
                   std::string* error);

// The newest version the manifest in `source` builds (the one a resource server of it announces).
// False with `error` when the manifest cannot be read or names no set.
bool ReadNewestVersion(const std::filesystem::path& source, unsigned* version, std::string* error);

// Builds every version of the manifest in `source` into `out` (created when missing; files already
// there are replaced). A version's file list names the files of its sets and of every version before
// it. `served` (when given) receives each file written, in order. False with `error`.
bool BuildServerDirectory(const std::filesystem::path& source, const std::filesystem::path& out,
                          std::vector<tServed>* served, std::string* error);

}  // namespace respack
