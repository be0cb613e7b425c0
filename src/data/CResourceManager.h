// The resource updater's downloaded file list: the base names of every file whose downloaded copy in
// the writable directory replaces the package's, read from "filelist%d.xtb" of the saved resource
// version. The file-access layer asks it on every read, also from the texture loader's thread, so the
// list is swapped and searched under one lock. The downloads themselves are not built here yet.
#pragma once

#include <cstddef>
#include <shared_mutex>
#include <string>
#include <vector>

#include "app/TSingleton.h"
#include "engine/io/FileUtils.h"

class CResourceManager : public TSingleton<CResourceManager> {
public:
    // "filelist%d.xtb" with the version number in decimal.
    static constexpr const char* kFileListFormat = "filelist%d.xtb";
    // Type name of the list's records: one text field, a base name.
    static constexpr const char* kFileListType = "tFL";

    // Registers itself as the instance; the destructor unregisters it.
    CResourceManager();
    ~CResourceManager();
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    // Replaces the list with the one of the saved resource version in one step. False (the list then
    // empty) for version 0, a missing file or one that is not a well-formed list (logged).
    bool InitializeFileList();
    // The same for the list held in `bytes` (taken over).
    bool InitializeFileList(eng::FileBytes bytes, size_t length);
    // Empties the list.
    void TerminateFileList();
    // Whether `baseName` is in the list (exact, byte-wise). Thread-safe.
    bool IsExistFileList(const char* baseName) const;
    // Number of names held.
    size_t GetFileListCount() const;
    // File name of the list of `version`.
    static std::string FileListName(int version);

private:
    // The names of a prepared list image, ascending; false (logged) when it is not a list.
    static bool ReadNames(unsigned char* buffer, size_t length, std::vector<const char*>* out);

    mutable std::shared_mutex mListMutex;
    eng::FileBytes mListBuffer;
    std::vector<const char*> mListNames;  // into mListBuffer, ascending
};
