/*
 * Serves file reads by choosing between three sources: the resident archive, a downloaded copy in
 * the writable directory, or the name as given. Both public read calls end in Read, which resolves
 * the name, tries the archive when the modes allow it, then reads from disk or package and
 * deciphers downloaded copies. The archive path and the cached writable path are plain strings, so
 * they must be set before another thread reads.
 */
#include "data/CCFileUtilsBrivel.h"

#include "app/CAppSettings.h"
#include "data/CBlowfish.h"
#include "data/CResourceManager.h"
#include "engine/io/ZipArchive.h"

namespace {

// Downloaded copies use the little-endian file cipher.
constexpr bool kStandardOrder = false;
constexpr const char* kBinaryReadMode = "rb";

// Works in place and keeps the size; of 20 bytes, the first 16 are deciphered and the last 4 stay
// as they are.
void Decipher(uint8_t* bytes, size_t size) {
    const std::string& key = CAppSettings::Instance().mResourceFileKey;
    CBlowfish cipher;
    cipher.Initialize(reinterpret_cast<const uint8_t*>(key.data()), key.size(), kStandardOrder);
    cipher.Decode(bytes, bytes, size);
    cipher.Terminate();
}

}  // namespace

CCFileUtilsBrivel::CCFileUtilsBrivel() {
    mpInstance = this;
}

CCFileUtilsBrivel::~CCFileUtilsBrivel() {
    // A newer object may have registered itself meanwhile; its registration must survive this
    // one's end.
    if (mpInstance == this) mpInstance = nullptr;
}

std::string CCFileUtilsBrivel::getWritablePath() const {
    return mWritablePath.empty() ? FileUtils::getWritablePath() : mWritablePath;
}

void CCFileUtilsBrivel::CacheWritablePath() {
    // Calls the base class explicitly, as the override would return an already cached path instead
    // of asking the engine.
    mWritablePath = FileUtils::getWritablePath();
}

void CCFileUtilsBrivel::SetResidentArchive(const std::string& archivePath) {
    mResidentPath = archivePath;
    mResident = !archivePath.empty();
}

CCFileUtilsBrivel::tResolved CCFileUtilsBrivel::ResolveFileName(const std::string& name) const {
    tResolved resolved;
    // Both separators count: "a/b\c.png" gives "c.png". The list and the archive are searched by
    // this base name, so directories don't tell files apart there.
    const size_t cut = name.find_last_of("/\\");
    resolved.mBaseName = cut == std::string::npos ? name : name.substr(cut + 1);
    const CResourceManager* manager = CResourceManager::mpInstance;
    if (manager && manager->IsExistFileList(resolved.mBaseName.c_str())) {
        resolved.mPath = getWritablePath() + resolved.mBaseName + kDownloadedSuffix;
        resolved.mIsDownloaded = true;
    } else {
        resolved.mPath = name;
    }
    return resolved;
}

eng::FileBytes CCFileUtilsBrivel::getFileData(const std::string& name, const char* mode, size_t* size) {
    return Read(name, mode, size);
}

eng::FileBytes CCFileUtilsBrivel::getFileDataForAsync(const std::string& name, const char* mode,
                                                      size_t* size) {
    return Read(name, mode, size);
}

eng::FileBytes CCFileUtilsBrivel::ReadResident(const std::string& baseName, size_t* size) const {
    eng::ZipArchive archive;
    if (!archive.open(mResidentPath) || !archive.hasEntry(baseName)) return nullptr;
    return archive.readEntry(baseName, size);
}

eng::FileBytes CCFileUtilsBrivel::Read(const std::string& name, const char* mode, size_t* size) {
    size_t length = 0;
    const tResolved resolved = ResolveFileName(name);
    eng::FileBytes bytes;
    // In first mode the archive comes before even a downloaded copy, unless first-encrypt mode is
    // on. A name that isn't downloaded still tries the archive in either case.
    if (!(resolved.mIsDownloaded && mFirstEncrypt) && mResident && mFirst) {
        // Resident entries are stored plain.
        bytes = ReadResident(resolved.mBaseName, &length);
        if (bytes) {
            if (size) *size = length;
            return bytes;
        }
    }
    // An archive miss falls through to here. A listed name is read only from its downloaded path,
    // with no second try under the original name.
    bytes = readFileData(resolved.mPath, resolved.mIsDownloaded ? kBinaryReadMode : mode, &length);
    if (bytes && resolved.mIsDownloaded) Decipher(bytes.get(), length);
    if (size) *size = bytes ? length : 0;
    return bytes;
}
