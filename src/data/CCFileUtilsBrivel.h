// The game's file utilities, installed in place of the engine's for every read: a downloaded copy
// (enciphered, under the base name + ".e" in the writable directory) wins for names in the downloaded
// file list; during the first run the packaged "resident.zip" is looked at first; else the package.
// Both reads also run on the texture loader's thread: the modes are atomic, the list is locked.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "app/TSingleton.h"
#include "engine/io/FileUtils.h"

class CCFileUtilsBrivel : public eng::FileUtils, public TSingleton<CCFileUtilsBrivel> {
public:
    static constexpr const char* kResidentArchiveName = "resident.zip";
    static constexpr const char* kDownloadedSuffix = ".e";

    // Where a name is read from.
    struct tResolved {
        std::string mPath;  // writable path + base name + ".e" when downloaded, else the name
        bool mIsDownloaded = false;
        std::string mBaseName;  // after the later of the last "/" and "\"
    };

    // All modes off, no archive; registers itself as the instance (the destructor unregisters it).
    CCFileUtilsBrivel();
    ~CCFileUtilsBrivel() override;

    // The writable directory cached by CacheWritablePath (the engine's until then).
    std::string getWritablePath() const override;
    // A new buffer with the file's bytes, downloaded copies deciphered; null (size 0) when none.
    eng::FileBytes getFileData(const std::string& name, const char* mode, size_t* size) override;
    // The same for the texture loader. Trap: runs on the loader's thread.
    eng::FileBytes getFileDataForAsync(const std::string& name, const char* mode, size_t* size) override;

    // Decides between the downloaded copy and the name itself (the downloaded list's verdict).
    tResolved ResolveFileName(const std::string& name) const;

    // Takes the engine's writable directory once; getWritablePath answers it from then on.
    void CacheWritablePath();
    // Uses `archivePath` as the resident archive (empty: none).
    void SetResidentArchive(const std::string& archivePath);
    bool HasResidentArchive() const { return mResident; }
    void SetFirstMode(bool on) { mFirst = on; }
    bool IsFirstMode() const { return mFirst; }
    void SetFirstEncryptMode(bool on) { mFirstEncrypt = on; }
    bool IsFirstEncryptMode() const { return mFirstEncrypt; }

private:
    eng::FileBytes Read(const std::string& name, const char* mode, size_t* size);
    eng::FileBytes ReadResident(const std::string& baseName, size_t* size) const;

    std::string mResidentPath;  // set before any loader thread runs
    bool mResident = false;
    std::atomic<bool> mFirst{false};
    std::atomic<bool> mFirstEncrypt{false};
    std::string mWritablePath;
};
