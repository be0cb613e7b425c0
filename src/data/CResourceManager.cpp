#include "data/CResourceManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "app/CAppTool.h"
#include "data/CSaveData.h"
#include "data/RParserImage.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kLogTag = "CResourceManager";
constexpr size_t kTextFieldBytes = 4;

bool ByteOrder(const char* a, const char* b) {
    return std::strcmp(a, b) < 0;
}

}  // namespace

CResourceManager::CResourceManager() {
    mpInstance = this;
}

CResourceManager::~CResourceManager() {
    if (mpInstance == this) mpInstance = nullptr;
}

std::string CResourceManager::FileListName(int version) {
    char name[32];
    std::snprintf(name, sizeof(name), kFileListFormat, version);
    return name;
}

// The old list stays searchable until the new one replaces it in one step, so a read on the loader's
// thread never sees an empty list in between.
bool CResourceManager::InitializeFileList() {
    const tSaveData* save = tSaveData::Instance();
    const int version = save ? save->GetResourceVersion() : 0;
    if (version == 0) {
        TerminateFileList();
        return false;
    }
    const std::string name = FileListName(version);
    size_t length = 0;
    eng::FileBytes bytes = CAppTool::pReadStrage(name.c_str(), &length);
    if (!bytes) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "file list \"%s\" is missing", name.c_str());
        TerminateFileList();
        return false;
    }
    return InitializeFileList(std::move(bytes), length);
}

bool CResourceManager::InitializeFileList(eng::FileBytes bytes, size_t length) {
    std::vector<const char*> names;
    if (!ReadNames(bytes.get(), length, &names)) {
        TerminateFileList();
        return false;
    }
    std::unique_lock lock(mListMutex);
    mListBuffer.swap(bytes);  // the old buffer is freed after the lock is released
    mListNames = std::move(names);
    return true;
}

bool CResourceManager::ReadNames(unsigned char* buffer, size_t length, std::vector<const char*>* out) {
    if (!buffer) return false;
    RParserImage image;
    if (!image.Init(buffer, length)) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the file list is not a table image");
        return false;
    }
    const unsigned char* end = buffer + length;
    std::vector<const char*> names;
    const int count = image.NumStruct();
    names.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string type;
        unsigned char* data = nullptr;
        const bool ok = image.View(i, &type, &data, nullptr) && type == kFileListType &&
                        image.Contains(data, kTextFieldBytes);
        const char* text = ok ? RParserImage::ResolveText(data) : nullptr;
        const auto* start = reinterpret_cast<const unsigned char*>(text);
        if (!text || !image.Contains(text, 1) || !std::memchr(text, 0, static_cast<size_t>(end - start))) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "file list entry %d is not a name", i);
            return false;
        }
        names.push_back(text);
    }
    if (!std::is_sorted(names.begin(), names.end(), ByteOrder)) {
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "file list not in byte order; sorted on load");
        std::sort(names.begin(), names.end(), ByteOrder);
    }
    *out = std::move(names);
    return true;
}

void CResourceManager::TerminateFileList() {
    eng::FileBytes old;
    std::unique_lock lock(mListMutex);
    old = std::move(mListBuffer);
    mListNames.clear();
}

bool CResourceManager::IsExistFileList(const char* baseName) const {
    if (!baseName) return false;
    std::shared_lock lock(mListMutex);
    const int last = static_cast<int>(mListNames.size()) - 1;
    return CAppTool::TwoWaySearchByName(baseName, last, [this](int i) { return mListNames[i]; }) >= 0;
}

size_t CResourceManager::GetFileListCount() const {
    std::shared_lock lock(mListMutex);
    return mListNames.size();
}
