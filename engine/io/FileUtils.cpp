/*
 * Finds files through an ordered list of folders, reads them whole into memory, and replaces files
 * by way of a temporary one. Reads resolve the name with getFullPath and then load it in
 * readFileData, which reports failure as null with a size of 0. InstanceMutex guards the shared
 * object and mMutex its paths, while a process-wide counter marks path changes. The data folder
 * name is read during init, so it has to be set before the object is created to take effect.
 */
#include "engine/io/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/ZipArchive.h"

namespace eng {
namespace {

constexpr const char* kDefaultReadMode = "rb";

std::mutex& InstanceMutex() {
    static std::mutex mutex;
    return mutex;
}
std::unique_ptr<FileUtils>& Instance() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

bool IsRegularFile(const std::string& path) {
    struct stat info;
    // stat follows symbolic links, so a link to a regular file counts, while folders and devices
    // do not.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Only read modes: a write mode given by mistake must never truncate the file.
bool IsReadMode(const char* mode) {
    // Accepts "r" and "rb" and refuses "wb", "a" and "r+". The mode must not be null; readFileData
    // fills in the default first.
    return mode[0] == 'r' && std::strchr(mode, '+') == nullptr;
}

std::mutex& FolderNameMutex() {
    static std::mutex mutex;
    return mutex;
}
std::string& DataFolderName() {
    static std::string name = FileUtils::kDefaultDataFolderName;
    return name;
}

std::string DefaultWritablePath() {
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(FolderNameMutex());
        folder = DataFolderName();
    }
    // Only absolute values are used. With the folder name "game", XDG_DATA_HOME=/data gives
    // /data/game; without it, HOME=/home/me gives /home/me/.local/share/game.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        return std::string(data) + "/" + folder;
    }
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return std::string(home) + "/.local/share/" + folder;
    }
    std::error_code error;
    // This overload reports failure through the error code instead of throwing, and then returns
    // an empty path.
    return (std::filesystem::temp_directory_path(error) / folder).string();
}

std::atomic<uint64_t>& SearchPathsGeneration() {
    static std::atomic<uint64_t> generation{0};
    return generation;
}

}  // namespace

// Grows with each change of the search paths and is not reset when the object is replaced, so a
// stored value that differs means that paths looked up earlier may be out of date.
uint64_t FileUtils::searchPathsGeneration() {
    return SearchPathsGeneration().load();
}

// Creates the default object on first use or after a purge. The pointer is valid until setInstance
// or purgeInstance destroys the object. The lock is held during init, so init must not call back
// into instance().
FileUtils* FileUtils::instance() {
    std::lock_guard<std::mutex> lock(InstanceMutex());
    if (!Instance()) {
        auto utils = std::make_unique<FileUtils>();
        utils->init();
        Instance() = std::move(utils);
    }
    return Instance().get();
}

bool FileUtils::setInstance(std::unique_ptr<FileUtils> utils) {
    std::lock_guard<std::mutex> lock(InstanceMutex());
    // The old object goes first, even if the new one then fails. After a failure the next
    // instance() call creates the default one.
    Instance().reset();
    if (!utils || !utils->init()) {
        LogError("FileUtils: the new file utilities failed to initialise; none installed");
        return false;
    }
    Instance() = std::move(utils);
    return true;
}

void FileUtils::purgeInstance() {
    std::lock_guard<std::mutex> lock(InstanceMutex());
    Instance().reset();
}

FileUtils::FileUtils() = default;
FileUtils::~FileUtils() = default;

bool FileUtils::init() {
    std::lock_guard<std::mutex> lock(mMutex);
    mSearchPaths.clear();
    // Counted here too, so that results found through a previous object's folders are recognised
    // as old.
    ++SearchPathsGeneration();
    mWritablePath = withSeparator(DefaultWritablePath());
    return true;
}

void FileUtils::setDataFolderName(const std::string& name) {
    // A slash or a dot name would place the folder somewhere other than directly under the data
    // directory.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        LogError("FileUtils: data folder name \"%s\" refused (one plain folder name)", name.c_str());
        return;
    }
    std::lock_guard<std::mutex> lock(FolderNameMutex());
    DataFolderName() = name;
}

std::string FileUtils::withSeparator(const std::string& path) {
    // An empty path stays empty: adding a slash would turn the working directory into the file
    // system root.
    if (path.empty() || path.back() == '/') return path;
    return path + "/";
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> normalised;
    // Built before the lock is taken, which keeps the time under mMutex short.
    for (const std::string& path : paths) normalised.push_back(withSeparator(path));
    std::lock_guard<std::mutex> lock(mMutex);
    mSearchPaths = std::move(normalised);
    ++SearchPathsGeneration();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (front) {
        mSearchPaths.insert(mSearchPaths.begin(), withSeparator(path));
    } else {
        mSearchPaths.push_back(withSeparator(path));
    }
    ++SearchPathsGeneration();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mSearchPaths;
}

// Returns the first match, so folders earlier in the list override later ones: with a/ and b/ both
// holding x.png, the result is a/x.png. Empty means not found. A relative name is tried against
// the working directory only when the list is empty or contains an empty folder.
std::string FileUtils::getFullPath(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolutePath(name)) return IsRegularFile(name) ? name : std::string();
    // Works on a copy, so the file checks run without holding mMutex.
    const std::vector<std::string> folders = getSearchPaths();
    if (folders.empty()) return IsRegularFile(name) ? name : std::string();
    for (const std::string& folder : folders) {
        std::string path = folder + name;
        if (IsRegularFile(path)) return path;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !getFullPath(name).empty();
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mWritablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Only stores the path; the folder is not created here.
    mWritablePath = withSeparator(path);
}

FileBytes FileUtils::getFileData(const std::string& name, const char* mode, size_t* size) {
    return readFileData(name, mode, size);
}

FileBytes FileUtils::getFileDataForAsync(const std::string& name, const char* mode, size_t* size) {
    return readFileData(name, mode, size);
}

FileBytes FileUtils::readFileData(const std::string& name, const char* mode, size_t* size) const {
    // Set first, so that each failing return below leaves 0.
    if (size) *size = 0;
    if (!mode) mode = kDefaultReadMode;
    if (!IsReadMode(mode)) {
        LogError("FileUtils: refused to read \"%s\" with mode \"%s\"", name.c_str(), mode);
        return nullptr;
    }
    const std::string path = getFullPath(name);
    if (path.empty()) {
        LogError("FileUtils: file not found: \"%s\"", name.c_str());
        return nullptr;
    }
    FILE* file = std::fopen(path.c_str(), mode);
    if (!file) {
        LogError("FileUtils: cannot open \"%s\": %s", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    struct stat info;
    // Asks the open file rather than the path, so the size belongs to the file being read even if
    // the path is replaced meanwhile.
    if (fstat(fileno(file), &info) != 0 || info.st_size < 0) {
        LogError("FileUtils: cannot size \"%s\": %s", path.c_str(), std::strerror(errno));
        std::fclose(file);
        return nullptr;
    }
    const size_t length = static_cast<size_t>(info.st_size);
    // An empty file still gets one byte, so its result is not null and differs from a failure.
    FileBytes bytes(new (std::nothrow) uint8_t[length > 0 ? length : 1]);
    if (!bytes) {
        LogError("FileUtils: no memory for \"%s\" (%zu bytes)", path.c_str(), length);
        std::fclose(file);
        return nullptr;
    }
    const size_t read = length > 0 ? std::fread(bytes.get(), 1, length, file) : 0;
    // A short read counts as a failure, for example when the file shrank after it was measured; a
    // partial buffer is not returned.
    const bool failed = read != length || std::ferror(file);
    std::fclose(file);
    if (failed) {
        LogError("FileUtils: read error in \"%s\" (%zu of %zu bytes)", path.c_str(), read, length);
        return nullptr;
    }
    if (size) *size = length;
    return bytes;
}

bool FileUtils::writeFileData(const std::string& path, const void* data, size_t size, mode_t mode) {
    // Null data is accepted with size 0, which writes an empty file.
    if (path.empty() || path.back() == '/' || (size > 0 && !data)) {
        LogError("FileUtils: nothing to write or no file name (\"%s\")", path.c_str());
        return false;
    }
    // Created beside the target so that both are on the same file system, which rename needs.
    // Readers see the old file or the complete new one, not a half-written mix.
    std::string temporary = path + ".tmpXXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        LogError("FileUtils: cannot create a temporary file for \"%s\": %s", path.c_str(),
                 std::strerror(errno));
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    // mkstemp creates the file for its owner alone, so the requested mode is set explicitly. The
    // first error is kept in failure and skips the steps that follow.
    int failure = fchmod(descriptor, mode) == 0 ? 0 : errno;
    for (size_t written = 0; !failure && written < size;) {
        // write may take less than asked: of 10 bytes it may store 6, and the next round sends 4
        // from offset 6. An EINTR leaves failure at 0 and tries again.
        const ssize_t step = write(descriptor, bytes + written, size - written);
        if (step > 0) {
            written += static_cast<size_t>(step);
        } else if (step == 0) {
            // No progress without an error would otherwise loop forever.
            failure = EIO;
        } else if (errno != EINTR) {
            failure = errno;
        }
    }
    // The data is flushed before the rename, so that a crash does not leave the final name on
    // missing content.
    if (!failure && fsync(descriptor) != 0) failure = errno;
    // Closed even after a failure, but without overwriting the earlier error.
    if (close(descriptor) != 0 && !failure) failure = errno;
    if (!failure && rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
    if (!failure) return true;
    LogError("FileUtils: cannot write \"%s\": %s", path.c_str(), std::strerror(failure));
    // Removes the temporary file; the target has not been touched.
    unlink(temporary.c_str());
    return false;
}

FileBytes FileUtils::getFileDataFromZip(const std::string& zipPath, const std::string& entryName,
                                        size_t* size) {
    if (size) *size = 0;
    const std::string path = getFullPath(zipPath);
    if (path.empty()) {
        LogError("FileUtils: zip archive not found: \"%s\"", zipPath.c_str());
        return nullptr;
    }
    // Opened anew for each call, so reading many entries this way opens the archive each time.
    ZipArchive archive;
    if (!archive.open(path)) return nullptr;
    return archive.readEntry(entryName, size);
}

}  // namespace eng
