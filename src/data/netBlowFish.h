// The request cipher: Blowfish exactly as published (initial tables from the digits of pi, big-endian
// block halves) in ECB mode with the server protocol's own padding. Plain C++: usable outside the game.
// Each object holds its own key state, so objects on different threads do not disturb each other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "data/CBlowfishCore.h"

namespace netBlowFish {

constexpr size_t kTableWords = CBlowfishCore::kTableWords;
// The published initial P-array and S-boxes (netBlowFish_Tables.cpp, generated).
extern const uint32_t kInitialTables[kTableWords];

class BLOWFISH {
public:
    static constexpr size_t kMinKeyBytes = 1;
    static constexpr size_t kMaxKeyBytes = CBlowfishCore::kMaxKeyBytes;
    // Padding bytes are the last data byte XORed with this, so they always differ from it.
    static constexpr uint8_t kPadXor = 0xCC;

    // Keys the cipher; a key of 0 or more than 56 bytes is refused with a logged error (IsKeyed false).
    BLOWFISH(const uint8_t* key, size_t keyLength);

    bool IsKeyed() const { return mKeyed; }

    // Pads (8 to 15 bytes) and enciphers every block; outLength receives the padded length.
    // Null (outLength 0) when the object is not keyed.
    std::unique_ptr<uint8_t[]> Encrypt_ECB(const uint8_t* data, size_t length, size_t& outLength) const;
    // Deciphers every block and strips the padding; outLength receives the length without it.
    // Null (outLength 0, logged) when the length is not a multiple of 8 or the object is not keyed.
    std::unique_ptr<uint8_t[]> Decrypt_ECB(const uint8_t* data, size_t length, size_t& outLength) const;

    // One 8-byte block in place.
    void EncryptBlock(uint8_t* block) const;
    void DecryptBlock(uint8_t* block) const;

private:
    CBlowfishCore mCore;
    bool mKeyed = false;
};

}  // namespace netBlowFish
