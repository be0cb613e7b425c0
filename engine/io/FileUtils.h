// The engine's one file-utilities object: search paths, full-path lookup, existence, the writable
// directory and whole-file reads. Every engine loader (pictures, plists, layouts, fonts, animations,
// sounds) reads through the installed instance, so a subclass installed by the game's file-access layer
// serves every read, on the main thread and on the texture loader's thread alike.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

// A whole file or zip entry in a new buffer; null when nothing could be read.
using FileBytes = std::unique_ptr<uint8_t[]>;

class FileUtils {
public:
    // The installed instance; the first call installs and initialises a plain FileUtils.
    static FileUtils* instance();
    // Destroys the current instance, initialises `utils` and installs it. False (logged, nothing installed)
    // when its initialisation fails. Trap: call only while no loader thread is reading.
    static bool setInstance(std::unique_ptr<FileUtils> utils);
    // Destroys the current instance; the next instance() makes a plain one again.
    static void purgeInstance();

    FileUtils();
    virtual ~FileUtils();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // Base initialisation: no search paths, the default writable directory. Subclasses call it first.
    virtual bool init();

    // Replaces the folders that relative names are looked up in, in order; each gets a trailing "/".
    void setSearchPaths(const std::vector<std::string>& paths);
    // Adds one folder at the end (or the front) of the search order.
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;
    // Changes whenever any file utilities' search paths change or new ones are installed, so that a
    // cache of looked-up names can tell it is stale without copying the paths.
    static uint64_t searchPathsGeneration();

    // The path of the first regular file the name stands for: an absolute name as is, a relative one
    // under each search path in order (the working directory when there is none). Empty when none exists.
    std::string getFullPath(const std::string& name) const;
    // True when getFullPath finds the file.
    bool isFileExist(const std::string& name) const;
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

    // The directory the game may write to, ending with "/".
    virtual std::string getWritablePath() const;
    // Sets the writable directory (a "/" is added when missing). For the host and tests.
    void setWritablePath(const std::string& path);
    // Names the folder that init() takes as the writable directory when nobody sets one: below
    // $XDG_DATA_HOME (else ~/.local/share, else the temporary folder). The game names it at library
    // load; kDefaultDataFolderName until then. Instances made before keep their directory.
    static void setDataFolderName(const std::string& name);
    static constexpr const char* kDefaultDataFolderName = "eng-app";

    // Reads the whole file `name` stands for into a new buffer; `size` (when given) receives its length,
    // 0 on failure. `mode` is a read mode ("rb" when null); a missing file gives null and a logged error.
    virtual FileBytes getFileData(const std::string& name, const char* mode, size_t* size);
    // The same for the texture loader. Trap: runs on the loader's thread, not the main thread.
    virtual FileBytes getFileDataForAsync(const std::string& name, const char* mode, size_t* size);
    // Reads the entry `entryName` of the zip archive `zipPath` into a new buffer; null when the archive or
    // the entry cannot be read.
    FileBytes getFileDataFromZip(const std::string& zipPath, const std::string& entryName, size_t* size);

    // Permission of files written by writeFileData unless the caller names another.
    static constexpr mode_t kPrivateFileMode = 0600;
    // Replaces the file at `path` with `size` bytes as a whole: written to a temporary file beside it,
    // flushed to disk and renamed over it, with permission `mode`. False (logged) on any failure, and the
    // previous file is then left as it was.
    static bool writeFileData(const std::string& path, const void* data, size_t size,
                              mode_t mode = kPrivateFileMode);

protected:
    // The engine's own lookup and read, shared by both read paths; subclasses call it for the plain read.
    FileBytes readFileData(const std::string& name, const char* mode, size_t* size) const;

private:
    static std::string withSeparator(const std::string& path);

    mutable std::mutex mMutex;  // the loader thread reads the paths while the main thread may set them
    std::vector<std::string> mSearchPaths;
    std::string mWritablePath;
};

}  // namespace eng
