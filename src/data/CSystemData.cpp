/*
 * Stores a version tag and a short network id in a 24-byte file, with the id kept enciphered in
 * memory as well as on disk. SetNetworkId enciphers into the slot, NetworkId deciphers a copy on
 * each call, and Read and Write move the slot without touching the cipher. There is no dirty flag
 * and no lock: a new id reaches the file only when Write is called.
 */
#include "data/CSystemData.h"

#include <cstring>

#include "app/CAppSettings.h"
#include "app/CAppTool.h"
#include "data/CBlowfish.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kLogTag = "CSystemData";
// The id slot uses the standard-order file cipher.
constexpr bool kStandardOrder = true;

// Enciphers or deciphers the slot in place under the system-file key.
void CipherSlot(uint8_t* slot, bool encipher) {
    const std::string& key = CAppSettings::Instance().mSystemFileKey;
    CBlowfish cipher;
    if (cipher.Initialize(reinterpret_cast<const uint8_t*>(key.data()), key.size(), kStandardOrder) != 0) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the system-file key is not a usable cipher key");
    }
    if (encipher) {
        // Input and output are the same buffer and keep their length: Blowfish works on 8-byte
        // blocks, and the slot is exactly two.
        cipher.Encode(slot, slot, tSystemData::kSlotBytes);
    } else {
        cipher.Decode(slot, slot, tSystemData::kSlotBytes);
    }
    cipher.Terminate();
}

}  // namespace

tSystemData::tSystemData() {
    std::memcpy(mTag, kVersionTag, kTagBytes);
    std::memset(mSlot, 0, kSlotBytes);
}

void tSystemData::SetNetworkId(const char* id) {
    // Clears the previous contents, so a shorter id is followed by zeros, which NetworkId needs to
    // find its end.
    std::memset(mSlot, 0, kSlotBytes);
    if (id) std::memcpy(mSlot, id, strnlen(id, kSlotBytes));
    CipherSlot(mSlot, true);
}

std::string tSystemData::NetworkId() const {
    uint8_t plain[kSlotBytes];
    // Deciphering happens in place, so it is done on a copy and the stored slot stays enciphered.
    std::memcpy(plain, mSlot, kSlotBytes);
    CipherSlot(plain, false);
    const char* text = reinterpret_cast<const char*>(plain);
    // An id of 16 characters fills the slot and has no NUL, so the search for the end must be
    // bounded.
    return std::string(text, strnlen(text, kSlotBytes));
}

CSystemData::CSystemData() {
    mpInstance = this;
}

CSystemData::~CSystemData() {
    if (mpInstance == this) mpInstance = nullptr;
}

bool CSystemData::Read() {
    size_t size = 0;
    eng::FileBytes bytes = CAppTool::pReadStrage(kFileName, &size);
    if (!bytes) {
        eng::LogTagged(eng::LogLevel::Info, kLogTag, "no \"%s\" yet", kFileName);
        return false;
    }
    return Read(bytes.get(), size);
}

bool CSystemData::Read(const uint8_t* bytes, size_t length) {
    if (!bytes || length != kFileBytes ||
        std::memcmp(bytes, tSystemData::kVersionTag, tSystemData::kCheckedTagBytes) != 0) {
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "refused \"%s\": %zu bytes or a wrong version tag",
                       kFileName, length);
        return false;
    }
    // The check covers 7 tag bytes but 8 are copied, so the eighth is kept as found and written
    // back by Write.
    std::memcpy(mData.mTag, bytes, tSystemData::kTagBytes);
    std::memcpy(mData.mSlot, bytes + tSystemData::kTagBytes, tSystemData::kSlotBytes);
    return true;
}

bool CSystemData::Write() {
    uint8_t image[kFileBytes];
    std::memcpy(image, mData.mTag, tSystemData::kTagBytes);
    std::memcpy(image + tSystemData::kTagBytes, mData.mSlot, tSystemData::kSlotBytes);
    return CAppTool::WriteStrage(kFileName, image, sizeof(image));
}

bool CSystemData::Clear() {
    mData = tSystemData();
    // The fresh record's slot is plain while NetworkId always deciphers, so the slot must be set
    // through SetNetworkId to be in enciphered form.
    mData.SetNetworkId("");
    return Write();
}
