// The Blowfish rounds and key schedule shared by the request cipher and the file ciphers: 16 rounds over
// a P-array of 18 words and four 256-word S-boxes. Byte order and initial tables belong to the callers.
#pragma once

#include <cstddef>
#include <cstdint>

class CBlowfishCore {
public:
    static constexpr int kRounds = 16;
    static constexpr size_t kPArrayWords = kRounds + 2;
    static constexpr size_t kSBoxCount = 4;
    static constexpr size_t kSBoxWords = 256;
    // Words of the initial tables: the P-array, then the four S-boxes in order.
    static constexpr size_t kTableWords = kPArrayWords + kSBoxCount * kSBoxWords;
    static constexpr size_t kBlockBytes = 8;
    static constexpr size_t kMaxKeyBytes = 56;

    // Loads `initial` (kTableWords words) and mixes in the key (at least one byte) as published.
    void Initialize(const uint32_t* initial, const uint8_t* key, size_t keyLength);
    void Encipher(uint32_t& left, uint32_t& right) const;
    void Decipher(uint32_t& left, uint32_t& right) const;

    // n rounded up to a whole number of blocks.
    static size_t AlignToBlock(size_t n) { return (n + kBlockBytes - 1) / kBlockBytes * kBlockBytes; }

    uint32_t mP[kPArrayWords];
    uint32_t mS[kSBoxCount][kSBoxWords];

private:
    uint32_t F(uint32_t x) const {
        return ((mS[0][x >> 24] + mS[1][(x >> 16) & 0xFF]) ^ mS[2][(x >> 8) & 0xFF]) + mS[3][x & 0xFF];
    }
};

// Big- and little-endian 32-bit words of a byte buffer.
inline uint32_t BlowfishLoadBE(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline void BlowfishStoreBE(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}
inline uint32_t BlowfishLoadLE(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void BlowfishStoreLE(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
