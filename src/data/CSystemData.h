// The system file "sy.bin" in the writable directory: a version tag and the network id the game server
// handed to this device, the id kept enciphered with the file cipher. CSystemData reads and writes the
// 24 bytes; the network id is a secret: never log it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/TSingleton.h"

// The record exactly as stored: 24 bytes, no pointers.
class tSystemData {
public:
    static constexpr size_t kTagBytes = 8;
    static constexpr size_t kSlotBytes = 16;
    // "140522" and its NUL; the eighth byte is 0 as well.
    static constexpr char kVersionTag[kTagBytes] = {'1', '4', '0', '5', '2', '2', '\0', '\0'};
    static constexpr size_t kCheckedTagBytes = 7;

    // The tag and a slot of 16 zero bytes (not enciphered).
    tSystemData();
    // Stores the first 16 bytes of `id` (null as "") zero-filled and enciphered.
    void SetNetworkId(const char* id);
    // The deciphered id up to its first NUL, at most 16 bytes; "" when none.
    std::string NetworkId() const;
    // True while the device has no network id yet.
    bool IsFirst() const { return NetworkId().empty(); }

    char mTag[kTagBytes];
    uint8_t mSlot[kSlotBytes];
};
static_assert(sizeof(tSystemData) == 24, "\"sy.bin\" is 24 bytes");

class CSystemData : public TSingleton<CSystemData> {
public:
    static constexpr const char* kFileName = "sy.bin";
    static constexpr size_t kFileBytes = sizeof(tSystemData);

    // Registers itself as the instance; the destructor unregisters it.
    CSystemData();
    ~CSystemData();
    CSystemData(const CSystemData&) = delete;
    CSystemData& operator=(const CSystemData&) = delete;

    // Reads "sy.bin"; false (record unchanged) unless it is exactly 24 bytes starting with the tag.
    bool Read();
    // The same check and copy over bytes already in memory.
    bool Read(const uint8_t* bytes, size_t length);
    // Replaces "sy.bin" with the record; false when the file could not be written.
    bool Write();
    // Back to the constructor's tag with an enciphered empty id, then Write().
    bool Clear();

    tSystemData& Data() { return mData; }
    const tSystemData& Data() const { return mData; }

private:
    tSystemData mData;
};
