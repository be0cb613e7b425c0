/*
 * Enciphers and deciphers byte buffers in independent 8-byte blocks. The constructor sets up the
 * core's tables from the key, and the two ECB methods refuse to work unless that was done. They
 * copy the input into a new buffer, run the block loop over it in place and hand the buffer to the
 * caller, so the input stays unchanged.
 */
#include "data/netBlowFish.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"

namespace netBlowFish {

namespace {
constexpr const char* kLogTag = "netBlowFish";
constexpr size_t kBlock = CBlowfishCore::kBlockBytes;
}  // namespace

BLOWFISH::BLOWFISH(const uint8_t* key, size_t keyLength) {
    if (key == nullptr || keyLength < kMinKeyBytes || keyLength > kMaxKeyBytes) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "key of %zu bytes refused (1 to 56 allowed)",
                       keyLength);
        return;
    }
    mCore.Initialize(kInitialTables, key, keyLength);
    mKeyed = true;
}

// The key state is not checked here, so a direct caller must look at IsKeyed first and pass a full
// 8 bytes.
void BLOWFISH::EncryptBlock(uint8_t* block) const {
    uint32_t left = BlowfishLoadBE(block);
    uint32_t right = BlowfishLoadBE(block + 4);
    mCore.Encipher(left, right);
    BlowfishStoreBE(block, left);
    BlowfishStoreBE(block + 4, right);
}

void BLOWFISH::DecryptBlock(uint8_t* block) const {
    uint32_t left = BlowfishLoadBE(block);
    uint32_t right = BlowfishLoadBE(block + 4);
    mCore.Decipher(left, right);
    BlowfishStoreBE(block, left);
    BlowfishStoreBE(block + 4, right);
}

std::unique_ptr<uint8_t[]> BLOWFISH::Encrypt_ECB(const uint8_t* data, size_t length,
                                                 size_t& outLength) const {
    outLength = 0;
    if (!mKeyed) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "encrypt without a key");
        return nullptr;
    }
    // A whole extra block is added even to aligned input: 5 bytes become 16 with 11 of padding,
    // and 8 bytes become 16 with 8.
    const size_t total = CBlowfishCore::AlignToBlock(length) + kBlock;
    auto out = std::make_unique_for_overwrite<uint8_t[]>(total);
    if (length > 0) std::memcpy(out.get(), data, length);
    // An empty text pads as if its last byte were 0.
    const uint8_t pad = uint8_t((length > 0 ? data[length - 1] : 0) ^ kPadXor);
    // Text ending in 0x41 is padded with 0x8D, which is 0x41 XOR 0xCC.
    std::fill(out.get() + length, out.get() + total, pad);
    for (size_t i = 0; i < total; i += kBlock) EncryptBlock(out.get() + i);
    outLength = total;
    return out;
}

std::unique_ptr<uint8_t[]> BLOWFISH::Decrypt_ECB(const uint8_t* data, size_t length,
                                                 size_t& outLength) const {
    outLength = 0;
    if (!mKeyed) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "decrypt without a key");
        return nullptr;
    }
    if (length % kBlock != 0) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "cipher text of %zu bytes is not whole blocks", length);
        return nullptr;
    }
    auto out = std::make_unique_for_overwrite<uint8_t[]>(length);
    if (length > 0) std::memcpy(out.get(), data, length);
    for (size_t i = 0; i < length; i += kBlock) DecryptBlock(out.get() + i);
    size_t n = length;
    if (n > 0) {
        // No padding length is stored, so the trailing run of equal bytes is taken as the padding.
        // It ends at the last data byte, which differs from the pad; an empty text was all padding
        // and comes back with length 0.
        const uint8_t last = out[n - 1];
        while (n > 0 && out[n - 1] == last) --n;
    }
    outLength = n;
    return out;
}

}  // namespace netBlowFish
