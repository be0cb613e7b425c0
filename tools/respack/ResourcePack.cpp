// The resource server's directory from the manifest: sources converted and enciphered into zipped
// sets, and per version its set list and its cumulative file list, all under their digests.
#include "respack/ResourcePack.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "app/CAppSettings.h"
#include "app/CMD5.h"
#include "data/CBlowfish.h"
#include "engine/render/Image.h"
#include "masterdata/MasterTableBuilder.h"
#include "support/ZipWriter.h"
#include "tableimage/TableImageWriter.h"

namespace respack {

namespace {

namespace fs = std::filesystem;

// Compared with the name of the file's immediate parent folder only.
constexpr const char* kMasterFolder = "txp";
constexpr const char* kFileListType = "tFL";
// Added to the entry names inside the zip; the file lists carry the names without it.
constexpr const char* kDownloadedSuffix = ".e";
// Largest plain-text picture side accepted, in pixels (placeholders are small).
constexpr long kMaxPictureSide = 4096;
// Serves as the upper limit of a picture's maximum, as the scale its samples are stretched to, and
// as the opaque alpha.
constexpr long kMaxChannelValue = 255;
// Downloaded copies use the little-endian block order of the file cipher.
constexpr bool kStandardOrder = false;

// Binary mode keeps every byte as stored. An empty file succeeds with empty bytes, because only
// `in` is tested at the end and not the string stream.
bool ReadBytes(const fs::path& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    *bytes = text.str();
    return !in.bad();
}

// The result of the flush covers a failed open and a short write as well, since the stream keeps
// its error state.
bool WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

std::string Digest(const std::string& name) {
    return CMD5::HexDigest(name);  // what CAppTool::md5string gives the game
}

// `format` must hold exactly one integer conversion, and the result is cut at 31 characters.
std::string Format(const char* format, unsigned version) {
    char name[32];
    std::snprintf(name, sizeof(name), format, version);
    return name;
}

// The next whitespace-separated token of a P3 picture, skipping "#" comments; empty at the end.
std::string NextToken(std::istream& in) {
    std::string token;
    for (char c; in.get(c);) {
        if (c == '#') {
            std::string rest;
            std::getline(in, rest);
            // A comment also ends a token it touches: "12#note" gives "12", and the rest of that
            // line is gone.
            if (!token.empty()) break;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!token.empty()) break;
            continue;
        }
        token += c;
    }
    return token;
}

bool ReadNumber(std::istream& in, long low, long high, long* value) {
    const std::string token = NextToken(in);
    // Digits only, so signs are refused, and at most nine of them: 999999999 fits even a 32-bit
    // long, so the conversion below cannot throw.
    if (token.empty() || token.find_first_not_of("0123456789") != std::string::npos || token.size() > 9)
        return false;
    *value = std::stol(token);
    return *value >= low && *value <= high;
}

bool PictureFromPpm(const std::string& text, std::string* png, std::string* error) {
    std::istringstream in(text);
    long width = 0;
    long height = 0;
    long maxValue = 0;
    // The || chain reads the header fields in file order and stops at the first bad one. The lower
    // limit of 1 on the maximum also protects the division in the sample scaling.
    if (NextToken(in) != "P3" || !ReadNumber(in, 1, kMaxPictureSide, &width) ||
        !ReadNumber(in, 1, kMaxPictureSide, &height) || !ReadNumber(in, 1, kMaxChannelValue, &maxValue)) {
        *error = "not a plain-text picture (P3, width, height, maximum up to 255)";
        return false;
    }
    std::vector<uint8_t> rgba;
    // At the largest sides this is 4096 * 4096 * 4 = 67108864, which fits a 32-bit long.
    rgba.reserve(static_cast<size_t>(width * height * 4));
    for (long pixel = 0; pixel < width * height; ++pixel) {
        for (int channel = 0; channel < 3; ++channel) {
            long value = 0;
            if (!ReadNumber(in, 0, maxValue, &value)) {
                *error = "pixel " + std::to_string(pixel) + " is missing or out of range";
                return false;
            }
            // Stretches the sample to 0..255, rounding down: with a maximum of 15, 7 becomes 7 *
            // 255 / 15 = 119 and 15 becomes 255.
            rgba.push_back(static_cast<uint8_t>(value * kMaxChannelValue / maxValue));
        }
        rgba.push_back(static_cast<uint8_t>(kMaxChannelValue));
    }
    // Trailing blanks and comments are fine here, since NextToken skips them; any further token
    // means that the header and the data disagree.
    if (!NextToken(in).empty()) {
        *error = "more values than pixels";
        return false;
    }
    eng::Image image;
    std::vector<uint8_t> encoded;
    if (!image.initWithRgba(static_cast<int>(width), static_cast<int>(height), std::move(rgba), false) ||
        !image.encodePng(&encoded)) {
        *error = "the picture could not be encoded";
        return false;
    }
    png->assign(encoded.begin(), encoded.end());
    return true;
}

// The bytes as the game reads a downloaded copy: enciphered, the last block filled up with zeros.
std::string Encipher(std::string bytes) {
    // The key comes from the application settings, so the packed files match what a program using
    // the same settings can decipher.
    const std::string& key = CAppSettings::Instance().mResourceFileKey;
    CBlowfish cipher;
    cipher.Initialize(reinterpret_cast<const uint8_t*>(key.data()), key.size(), kStandardOrder);
    const size_t length = bytes.size();
    // The zeros stay part of the enciphered data, and the unpadded length is not recorded in it.
    bytes.resize(CBlowfish::GetAlignSize(length), '\0');
    // Taken after the resize, which may move the buffer. Encode works in place, and its return
    // value becomes the final length.
    auto* data = reinterpret_cast<uint8_t*>(bytes.data());
    bytes.resize(cipher.Encode(data, data, length));
    cipher.Terminate();
    return bytes;
}

// Holds the state of one build run. Call BuildSet for each set of a version, then FinishVersion
// once, with versions ascending: the names gathered so far carry over from version to version,
// which makes the file lists cumulative.
class Builder {
public:
    // `served` is borrowed, may be null, and must outlive the builder.
    Builder(const fs::path& source, const fs::path& out, std::vector<tServed>* served)
        : mSource(source), mOut(out), mServed(served) {}

    // The plain name goes only into the error text and the record; on disk the file is known by
    // its digest. It is recorded after the write succeeds, so a failed file never appears in
    // `served`.
    bool Serve(const std::string& name, const std::string& bytes, std::string* error) {
        const std::string digest = Digest(name);
        if (!WriteBytes(mOut / digest, bytes)) {
            *error = "cannot write " + (mOut / digest).string() + " (" + name + ")";
            return false;
        }
        if (mServed) mServed->push_back({name, digest});
        return true;
    }

    // Zips the set's files; adds their names to the version's and all later file lists.
    bool BuildSet(const tSetSource& set, std::set<std::string>* versionNames, std::string* error) {
        // The enciphered files of the whole set are held in memory until the zip is written.
        std::vector<testing_support::ZipEntry> entries;
        for (const std::string& file : set.mFiles) {
            std::string name;
            std::string bytes;
            if (!ConvertSource(mSource / file, &name, &bytes, error)) {
                *error = file + ": " + *error;
                return false;
            }
            // The check uses converted names and spans all sets of the version, so "a.ppm" and
            // "a.png" collide as "a.png". A later version may bring the same name again, as an
            // updated file.
            if (!versionNames->insert(name).second) {
                *error = file + ": \"" + name + "\" is already in version " + std::to_string(set.mVersion);
                return false;
            }
            // A name already known from an earlier version leaves this set unchanged, so the file
            // list names it once.
            mNames.insert(name);
            entries.push_back({name + kDownloadedSuffix, Encipher(std::move(bytes))});
        }
        const fs::path zip = mOut / Digest(set.mName);
        if (!testing_support::WriteZip(zip.string(), entries)) {
            *error = "cannot write the set " + set.mName;
            return false;
        }
        // WriteZip writes the file itself, so the set is recorded here instead of through Serve.
        if (mServed) mServed->push_back({set.mName, Digest(set.mName)});
        return true;
    }

    bool FinishVersion(unsigned version, const std::vector<std::string>& setNames, std::string* error) {
        std::string setList;
        for (const std::string& name : setNames) setList += name + "\n";
        // The version is padded here but not in the file list's name: version 7 gives "00007.txt"
        // and "filelist7.xtb".
        if (!Serve(Format("%05d.txt", version), setList, error)) return false;
        tableimage::TableImageWriter list;
        list.SetSorted(true);
        // The set yields its names in ascending order, so the rows are added in the order that the
        // sorted flag announces.
        for (const std::string& name : mNames)
            list.Add(kFileListType, tableimage::RecordBuilder().Text(name));
        std::string listError;
        const std::vector<uint8_t> image = list.Build(&listError);
        if (image.empty()) {
            *error = "file list of version " + std::to_string(version) + ": " + listError;
            return false;
        }
        return Serve(Format("filelist%d.xtb", version), std::string(image.begin(), image.end()), error);
    }

private:
    fs::path mSource;
    fs::path mOut;
    std::vector<tServed>* mServed;
    std::set<std::string> mNames;  // every file up to the current version, in byte order
};

}  // namespace

bool ConvertSource(const fs::path& file, std::string* name, std::string* bytes, std::string* error) {
    std::string text;
    if (!ReadBytes(file, &text)) {
        *error = "cannot read it";
        return false;
    }
    // Only the last extension is removed: "a.b.ppm" becomes "a.b.png". Folders are dropped as
    // well, so files from different folders can end up with the same name.
    const std::string stem = file.stem().string();
    const std::string extension = file.extension().string();
    // Both conditions must hold; a ".json" file in another folder falls through and is packed as
    // it is. The extension is compared with case.
    if (extension == ".json" && file.parent_path().filename() == kMasterFolder) {
        const tMasterTableLayout* layout = masterdata::FindLayout(stem);
        if (layout == nullptr) {
            *error = "no master table is named " + stem;
            return false;
        }
        const std::vector<uint8_t> image = masterdata::BuildTable(*layout, text, error);
        if (image.empty()) return false;
        *name = stem + ".xtb";
        bytes->assign(image.begin(), image.end());
        return true;
    }
    if (extension == ".ppm") {
        *name = stem + ".png";
        return PictureFromPpm(text, bytes, error);
    }
    *name = file.filename().string();
    *bytes = std::move(text);
    return true;
}

// The manifest is parsed in full before the output folder is touched, so a bad manifest writes
// nothing. A later failure leaves the files written up to then.
bool BuildServerDirectory(const fs::path& source, const fs::path& out, std::vector<tServed>* served,
                          std::string* error) {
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
    std::error_code code;
    fs::create_directories(out, code);
    if (code) {
        *error = "cannot make " + out.string() + ": " + code.message();
        return false;
    }
    Builder builder(source, out, served);
    // Each pass handles one run of equal versions, which relies on the ascending order
    // ReadManifest enforces. With versions 1, 1, 2 the first pass takes indexes 0 and 1, the
    // second index 2. The inner loop always takes at least one set, so the outer one advances.
    for (size_t first = 0; first < sets.size();) {
        const unsigned version = sets[first].mVersion;
        std::set<std::string> versionNames;
        std::vector<std::string> setNames;
        size_t at = first;
        for (; at < sets.size() && sets[at].mVersion == version; ++at) {
            if (!builder.BuildSet(sets[at], &versionNames, error)) return false;
            setNames.push_back(sets[at].mName);
        }
        // Must follow all sets of the version, because the file list is made from the names they
        // added.
        if (!builder.FinishVersion(version, setNames, error)) return false;
        first = at;
    }
    return true;
}

}  // namespace respack
