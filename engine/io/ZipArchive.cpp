/*
 * Reads and unpacks zip archives through libzip's run-time entry points. A successful open sets
 * the archive handle that the other methods test before they touch the library, and close drops
 * it. Reading an entry gathers its chunks in a growing buffer and then copies them into one of
 * exact size. Extraction works in two passes: it checks the names of all entries first, then makes
 * directories and streams each entry into its file, so a refused name leaves the disk untouched.
 */
#include "engine/io/ZipArchive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/ZipLibrary.h"

namespace eng {
namespace {

// Entries are copied through a buffer of this size, so a large entry never sits whole in memory.
constexpr size_t kCopyChunkBytes = 16 * 1024;
// A declared size beyond this is not trusted for a single up-front allocation; the buffer grows instead.
constexpr zip_uint64_t kMaxTrustedReserveBytes = 64 * 1024 * 1024;
constexpr mode_t kDirectoryMode = 0755;

// Creates `path` and its missing parents with mode 0755.
bool MakeDirectories(const std::string& path) {
    // The search starts at 1 so that a leading slash makes no empty part. "/a/b" tries "/a", then
    // the whole "/a/b" once no slash is left.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), kDirectoryMode) != 0 && errno != EEXIST) {
            LogError("zip: cannot create directory \"%s\": %s", part.c_str(), std::strerror(errno));
            return false;
        }
        if (slash == std::string::npos) break;
    }
    // mkdir also reports EEXIST when a plain file has that name, so only this check proves that
    // the path ended up as a directory.
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        LogError("zip: \"%s\" is not a directory", path.c_str());
        return false;
    }
    return true;
}

// The library's entry points, once an archive is open (which proves the library was opened).
const ZipApi& Zip() {
    return *ZipLibrary();
}

// Gives "a" for "a/b.txt", and an empty string when there is no slash or only the leading one; the
// caller then has no parent to create.
std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

}  // namespace

ZipArchive::~ZipArchive() {
    close();
}

bool ZipArchive::open(const std::string& path) {
    // The old archive is closed before the new one is tried, so a failed open leaves the object
    // closed.
    close();
    // This test must come before the first use of Zip(), which dereferences the library pointer
    // unchecked.
    if (!ZipLibrary()) {
        LogError("zip: cannot open \"%s\": libzip is not available", path.c_str());
        return false;
    }
    int code = 0;
    zip* archive = Zip().open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t error;
        // The open failed, so there is no archive to ask for a message. The text is built from the
        // code in a temporary error object, which must be finished after the text has been logged.
        Zip().error_init_with_code(&error, code);
        LogError("zip: cannot open \"%s\": %s", path.c_str(), Zip().error_strerror(&error));
        Zip().error_fini(&error);
        return false;
    }
    mArchive = archive;
    mPath = path;
    return true;
}

void ZipArchive::close() {
    if (mArchive) Zip().discard(mArchive);  // read-only: nothing to write back
    mArchive = nullptr;
    mPath.clear();
}

size_t ZipArchive::getEntryCount() const {
    if (!mArchive) return 0;
    // The library's count is signed; a negative one is reported as an empty archive.
    const zip_int64_t count = Zip().get_num_entries(mArchive, 0);
    return count > 0 ? static_cast<size_t>(count) : 0;
}

std::string ZipArchive::getEntryName(size_t index) const {
    if (!mArchive || index >= getEntryCount()) return {};
    // Raw names are the bytes stored in the archive, with no character set conversion. Lookups by
    // name use the same flag, so a name returned here matches when it is passed back.
    const char* name = Zip().get_name(mArchive, index, ZIP_FL_ENC_RAW);
    return name ? std::string(name) : std::string();
}

bool ZipArchive::hasEntry(const std::string& name) const {
    return mArchive && Zip().name_locate(mArchive, name.c_str(), ZIP_FL_ENC_RAW) >= 0;
}

FileBytes ZipArchive::readEntry(const std::string& name, size_t* size) const {
    if (size) *size = 0;
    if (!mArchive) {
        LogError("zip: no archive open to read \"%s\"", name.c_str());
        return nullptr;
    }
    const zip_int64_t index = Zip().name_locate(mArchive, name.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) {
        LogError("zip: no entry \"%s\" in \"%s\"", name.c_str(), mPath.c_str());
        return nullptr;
    }
    return readEntry(static_cast<size_t>(index), size);
}

FileBytes ZipArchive::readEntry(size_t index, size_t* size) const {
    // Cleared before anything can fail, so the caller sees 0 on each error path.
    if (size) *size = 0;
    if (!mArchive || index >= getEntryCount()) {
        LogError("zip: no entry %zu in \"%s\"", index, mPath.c_str());
        return nullptr;
    }
    zip_stat_t stat;
    Zip().stat_init(&stat);
    zip_file_t* file = Zip().fopen_index(mArchive, index, 0);
    // The entry may have opened even though its stat failed, so the handle still has to be closed
    // here.
    if (!file || Zip().stat_index(mArchive, index, 0, &stat) != 0) {
        LogError("zip: cannot open entry %zu of \"%s\": %s", index, mPath.c_str(), Zip().strerror(mArchive));
        if (file) Zip().fclose(file);
        return nullptr;
    }
    std::vector<uint8_t> data;
    // The size is only a hint from the archive, and only set when its valid bit is. A declared 1
    // GiB reserves 64 MiB; the real length comes from the bytes read.
    if (stat.valid & ZIP_STAT_SIZE) data.reserve(std::min(stat.size, kMaxTrustedReserveBytes));
    uint8_t chunk[kCopyChunkBytes];
    for (;;) {
        const zip_int64_t read = Zip().fread(file, chunk, sizeof chunk);
        if (read < 0) {
            // The message belongs to the file handle, so it must be read before fclose.
            LogError("zip: read error in entry \"%s\" of \"%s\": %s", stat.name ? stat.name : "?",
                     mPath.c_str(), Zip().file_strerror(file));
            Zip().fclose(file);
            return nullptr;
        }
        if (read == 0) break;
        data.insert(data.end(), chunk, chunk + read);
    }
    Zip().fclose(file);
    // An empty entry still gets one byte, so it returns a non-null buffer with size 0, while null
    // means failure.
    FileBytes bytes(new (std::nothrow) uint8_t[data.empty() ? 1 : data.size()]);
    if (!bytes) {
        LogError("zip: no memory for entry %zu of \"%s\"", index, mPath.c_str());
        return nullptr;
    }
    if (!data.empty()) std::memcpy(bytes.get(), data.data(), data.size());
    if (size) *size = data.size();
    return bytes;
}

bool ZipArchive::isSafeEntryName(const std::string& name) {
    if (name.empty() || name.size() > kMaxEntryNameLength) return false;
    if (name[0] == '/' || name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) {
        return false;
    }
    // Walks the components as "a", "..", "b" for "a/../b" and refuses at the second. Names that
    // merely contain two dots, such as "a..b", pass.
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

bool ZipArchive::extractTo(const std::string& directory,
                           const std::function<bool(const std::string& name)>& take) const {
    if (!mArchive) {
        LogError("zip: no archive open to extract");
        return false;
    }
    const size_t count = getEntryCount();
    // First pass: names are kept by entry index for the second pass. Entries that `take` would
    // skip are checked too, so one bad name refuses the archive whatever the filter says.
    std::vector<std::string> names;
    names.reserve(count);
    for (size_t index = 0; index < count; ++index) {
        const char* raw = Zip().get_name(mArchive, index, ZIP_FL_ENC_RAW);
        if (!raw) {
            LogError("zip: entry %zu of \"%s\" has no readable name", index, mPath.c_str());
            return false;
        }
        std::string name(raw);
        if (!isSafeEntryName(name)) {
            LogError("zip: refused \"%s\": entry \"%s\" would leave the target directory or is too long",
                     mPath.c_str(), name.c_str());
            return false;
        }
        names.push_back(std::move(name));
    }
    // Trailing slashes go, so "out//" becomes "out"; a lone "/" is kept as the root.
    std::string root = directory;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (!MakeDirectories(root)) return false;
    for (size_t index = 0; index < count; ++index) {
        if (take && !take(names[index])) continue;
        // Stops at the first failure; entries already written stay on disk.
        if (!extractEntry(index, names[index], root)) return false;
    }
    return true;
}

bool ZipArchive::extractEntry(size_t index, const std::string& name, const std::string& directory) const {
    std::string path = directory + "/" + name;
    // The name must not be empty here, which the name check in extractTo guarantees. A trailing
    // slash marks a directory entry.
    if (name.back() == '/') {
        path.pop_back();
        return MakeDirectories(path);
    }
    // An archive need not list a folder before its files, or at all, so the parent is made for
    // each file.
    const std::string parent = ParentOf(path);
    if (!parent.empty() && !MakeDirectories(parent)) return false;

    zip_file_t* file = Zip().fopen_index(mArchive, index, 0);
    if (!file) {
        LogError("zip: cannot open entry \"%s\" of \"%s\": %s", name.c_str(), mPath.c_str(),
                 Zip().strerror(mArchive));
        return false;
    }
    // Opened after the entry, so an unreadable entry creates no file. An existing file is
    // truncated, so of two entries with the same name the later one wins.
    FILE* output = std::fopen(path.c_str(), "wb");
    if (!output) {
        LogError("zip: cannot create \"%s\": %s", path.c_str(), std::strerror(errno));
        Zip().fclose(file);
        return false;
    }
    uint8_t chunk[kCopyChunkBytes];
    bool ok = true;
    for (;;) {
        const zip_int64_t read = Zip().fread(file, chunk, sizeof chunk);
        if (read < 0) {
            LogError("zip: read error in entry \"%s\" of \"%s\": %s", name.c_str(), mPath.c_str(),
                     Zip().file_strerror(file));
            ok = false;
            break;
        }
        if (read == 0) break;
        if (std::fwrite(chunk, 1, static_cast<size_t>(read), output) != static_cast<size_t>(read)) {
            LogError("zip: write error in \"%s\": %s", path.c_str(), std::strerror(errno));
            ok = false;
            break;
        }
    }
    Zip().fclose(file);
    // Buffered bytes may reach the disk only in fclose, so a full disk can show up here first.
    // After an earlier error `ok` is already false and no second message is logged.
    if (std::fclose(output) != 0 && ok) {
        LogError("zip: write error in \"%s\": %s", path.c_str(), std::strerror(errno));
        ok = false;
    }
    if (!ok) unlink(path.c_str());  // a half-written file must not pass for a complete one
    return ok;
}

// The local archive closes itself on return, whether extraction succeeded or not.
bool UnzipFileToDirectory(const std::string& zipPath, const std::string& directory) {
    ZipArchive archive;
    return archive.open(zipPath) && archive.extractTo(directory);
}

}  // namespace eng
