// The file half of CAppTool: whole-file reads from the package and the writable directory, and writes
// into the writable directory that never leave a half-written file behind.
// It reads through the engine's plain lookup, never through the game's file-access layer.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "app/CAppTool.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kLogTag = "CAppTool";
// Written files are the game's own records: only this user may read them.
constexpr mode_t kFileMode = 0600;
constexpr mode_t kDirectoryMode = 0755;
// mkstemp's pattern after the target's own name, so the temporary sits in the target's directory.
constexpr const char* kTemporarySuffix = ".tmp.XXXXXX";
constexpr const char* kTemporaryMark = ".tmp.";
constexpr size_t kTemporaryLetters = 6;  // the X's mkstemp replaces

std::string WritablePath(const char* name) {
    return eng::FileUtils::instance()->getWritablePath() + name;
}

eng::FileBytes ReadWholeFile(const std::string& path, size_t* size) {
    if (size) *size = 0;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    const size_t length = static_cast<size_t>(info.st_size);
    eng::FileBytes bytes(new (std::nothrow) uint8_t[length > 0 ? length : 1]);
    if (!bytes) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no memory for \"%s\" (%zu bytes)", path.c_str(),
                       length);
        std::fclose(file);
        return nullptr;
    }
    const size_t read = length > 0 ? std::fread(bytes.get(), 1, length, file) : 0;
    const bool failed = read != length || std::ferror(file);
    std::fclose(file);
    if (failed) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "read error in \"%s\"", path.c_str());
        return nullptr;
    }
    if (size) *size = length;
    return bytes;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// Makes the rename itself last through a power loss. A file system that cannot sync a folder (EINVAL)
// has nothing more to give.
bool SyncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

}  // namespace

eng::FileBytes CAppTool::pData(const char* file, size_t* size) {
    if (size) *size = 0;
    if (!file) return nullptr;
    // Through the installed file utilities, so that the game's file-access layer serves downloaded copies.
    return eng::FileUtils::instance()->getFileData(file, "rb", size);
}

eng::FileBytes CAppTool::pReadStrage(const char* name, size_t* size) {
    if (size) *size = 0;
    if (!name) return nullptr;
    return ReadWholeFile(WritablePath(name), size);
}

bool CAppTool::WriteStrage(const char* name, const void* bytes, size_t length) {
    if (!name || (!bytes && length > 0)) return false;
    const std::string path = WritablePath(name);
    std::string temporary = path + kTemporarySuffix;
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "cannot create a file beside \"%s\": %s", path.c_str(),
                       std::strerror(errno));
        return false;
    }
    bool ok = fchmod(fd, kFileMode) == 0 && WriteAll(fd, static_cast<const uint8_t*>(bytes), length) &&
              fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "cannot write \"%s\": %s", path.c_str(),
                       std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    // The new contents are in place; a folder that did not sync may still lose them, so the caller
    // keeps its record dirty and writes again.
    if (!SyncFolderOf(path)) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "cannot sync the folder of \"%s\": %s", path.c_str(),
                       std::strerror(errno));
        return false;
    }
    return true;
}

int CAppTool::RemoveStaleTemporaries(const char* name) {
    if (!name || !*name) return 0;
    const std::string path = WritablePath(name);
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + kTemporaryMark;
    DIR* folder = ::opendir(directory.c_str());
    if (!folder) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string entryName = entry->d_name;
        if (entryName.size() != prefix.size() + kTemporaryLetters ||
            entryName.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool letters = true;
        for (size_t i = prefix.size(); i < entryName.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(entryName[i]);
            letters = letters && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
        }
        const std::string stale = directory + entryName;
        struct stat info;
        if (!letters || ::lstat(stale.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::unlink(stale.c_str()) == 0) {
            eng::LogTagged(eng::LogLevel::Info, kLogTag, "removed \"%s\", left by an interrupted write",
                           entryName.c_str());
            ++removed;
        } else {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "cannot remove \"%s\": %s", stale.c_str(),
                           std::strerror(errno));
        }
    }
    ::closedir(folder);
    return removed;
}

bool CAppTool::MoveStrage(const char* name) {
    size_t size = 0;
    eng::FileBytes bytes = pData(name, &size);
    if (!bytes) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "package file \"%s\" not found", name ? name : "");
        return false;
    }
    return WriteStrage(name, bytes.get(), size);
}

void CAppTool::WriteResource(const char*, const void*, size_t) {}

bool CAppTool::UnlinkStrage(const char* name) {
    if (!name) return false;
    return ::unlink(WritablePath(name).c_str()) == 0 || errno == ENOENT;
}

bool CAppTool::IsFileExist(const char* name) {
    return name && eng::FileUtils::instance()->isFileExist(name);
}

bool CAppTool::CreateDirectry(const char* name) {
    if (!name) return false;
    const std::string path = WritablePath(name);
    if (::mkdir(path.c_str(), kDirectoryMode) == 0) return true;
    struct stat info;
    return errno == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
