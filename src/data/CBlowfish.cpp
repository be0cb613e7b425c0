/*
 * Enciphers and deciphers byte buffers with Blowfish in one of two byte orders. CBlowfish holds at
 * most one of the two ciphers, chosen at Initialize, and passes Encode and Decode on to it. Both
 * ciphers key their core through KeyCore and run buffers through RunBlocks, but differ in how they
 * read the P-array and the blocks, so data must be deciphered with the same order and key that
 * enciphered it. After a refused key, or with no cipher held, the buffer calls return 0 and write
 * nothing.
 */
#include "data/CBlowfish.h"

#include <cstring>

#include "app/CAppSettings.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kLogTag = "CBlowfish";
constexpr size_t kBlock = CBlowfishCore::kBlockBytes;
constexpr size_t kHalf = kBlock / 2;
constexpr size_t kWordBytes = 4;
// KeyCore reads this many bytes from the settings tables without a length check, so the sizes must
// match exactly.
static_assert(CAppSettings::kFileCipherTableBytes == CBlowfishCore::kTableWords * kWordBytes);

using LoadWord = uint32_t (*)(const uint8_t*);
using StoreWord = void (*)(uint8_t*, uint32_t);

// Initial words from the table bytes: the P-array with one byte order, the S-boxes with another.
void KeyCore(CBlowfishCore& core, const uint8_t* tables, LoadWord loadP, const uint8_t* key, size_t length) {
    uint32_t words[CBlowfishCore::kTableWords];
    for (size_t i = 0; i < CBlowfishCore::kTableWords; ++i) {
        const uint8_t* p = tables + kWordBytes * i;
        // The P-array words come first in the tables. Bytes 01 02 03 04 load as 0x04030201 in
        // little-endian order and 0x01020304 in big-endian; the S-box words are little-endian for
        // both ciphers, whatever `loadP` is.
        words[i] = i < CBlowfishCore::kPArrayWords ? loadP(p) : BlowfishLoadLE(p);
    }
    core.Initialize(words, key, length);
}

// Both byte orders share this loop; the order is a template argument so the loads inline.
template <bool kEncipher, bool kBigEndian>
size_t RunBlocks(const CBlowfishCore& core, const uint8_t* input, uint8_t* output, size_t length) {
    constexpr LoadWord load = kBigEndian ? BlowfishLoadBE : BlowfishLoadLE;
    constexpr StoreWord store = kBigEndian ? BlowfishStoreBE : BlowfishStoreLE;
    // Rounds down to whole blocks: with 8-byte blocks, a length of 20 gives 16 here and a rest of
    // 4.
    const size_t whole = length / kBlock * kBlock;
    for (size_t i = 0; i < whole; i += kBlock) {
        // Both halves are read before either is stored, so a buffer can be processed in place.
        uint32_t left = load(input + i);
        uint32_t right = load(input + i + kHalf);
        if constexpr (kEncipher) {
            core.Encipher(left, right);
        } else {
            core.Decipher(left, right);
        }
        store(output + i, left);
        store(output + i + kHalf, right);
    }
    const size_t rest = length - whole;
    if (rest == 0) return length;
    if constexpr (kEncipher) {
        // The tail is filled up with zeros and enciphered as a full block. A length of 20
        // therefore writes and returns 24, so `output` needs room for the rounded-up size. The
        // padding is not marked in the data; a caller that needs the exact length after
        // deciphering must keep it separately.
        uint8_t last[kBlock] = {};
        std::memcpy(last, input + whole, rest);
        uint32_t left = load(last);
        uint32_t right = load(last + kHalf);
        core.Encipher(left, right);
        store(output + whole, left);
        store(output + whole + kHalf, right);
        return whole + kBlock;
    } else {
        // Only whole blocks decipher; a partial tail is left as it was.
        if (output != input) std::memmove(output + whole, input + whole, rest);
        // Counts the tail as well, although those bytes were not deciphered: for 20 bytes, 16 are
        // deciphered and 4 carried over.
        return length;
    }
}

const uint8_t* SettingsTables() {
    return CAppSettings::Instance().mFileCipherTables.data();
}

}  // namespace

Blowfish::Blowfish() : mCore(std::make_unique<CBlowfishCore>()) {}
Blowfish::~Blowfish() = default;

int Blowfish::Initialize(const uint8_t* key, size_t length) {
    return Initialize(key, length, SettingsTables());
}

int Blowfish::Initialize(const uint8_t* key, size_t length, const uint8_t* tables) {
    // Cleared first, so a refused key leaves the object unkeyed instead of still working with the
    // previous key.
    mKeyed = false;
    if (key == nullptr || length < kMinKeyBytes || length > kMaxKeyBytes) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "key of %zu bytes refused (4 to 56 allowed)", length);
        // Zero means success and 1 a refused key, the reverse of a bool.
        return 1;
    }
    // The P-array is read little-endian here, while Encrypt and Decrypt read their blocks
    // big-endian. CBlowFish has both the other way round.
    KeyCore(*mCore, tables, BlowfishLoadLE, key, length);
    mKeyed = true;
    return 0;
}

void Blowfish::EncryptOneBlock(uint32_t& left, uint32_t& right) const {
    // Takes words that are already loaded: no byte order is applied and mKeyed is not tested, so a
    // successful Initialize has to come first.
    mCore->Encipher(left, right);
}
void Blowfish::DecryptOneBlock(uint32_t& left, uint32_t& right) const {
    mCore->Decipher(left, right);
}

size_t Blowfish::Encrypt(const uint8_t* input, uint8_t* output, size_t length) const {
    if (!mKeyed) return 0;
    return RunBlocks<true, true>(*mCore, input, output, length);
}

size_t Blowfish::Decrypt(const uint8_t* input, uint8_t* output, size_t length) const {
    if (!mKeyed) return 0;
    return RunBlocks<false, true>(*mCore, input, output, length);
}

CBlowFish::CBlowFish() : mCore(std::make_unique<CBlowfishCore>()) {}
CBlowFish::~CBlowFish() = default;

int CBlowFish::Initialize(const uint8_t* key, size_t length) {
    return Initialize(key, length, SettingsTables());
}

int CBlowFish::Initialize(const uint8_t* key, size_t length, const uint8_t* tables) {
    // As in Blowfish, an earlier key stops working even when the new one is refused.
    mKeyed = false;
    if (key == nullptr || length < kMinKeyBytes) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "empty key refused");
        return 1;
    }
    KeyCore(*mCore, tables, BlowfishLoadBE, key, length);
    mKeyed = true;
    return 0;
}

void CBlowFish::Blowfish_encipher(uint32_t& left, uint32_t& right) const {
    mCore->Encipher(left, right);
}
void CBlowFish::Blowfish_decipher(uint32_t& left, uint32_t& right) const {
    mCore->Decipher(left, right);
}

size_t CBlowFish::Encode(const uint8_t* input, uint8_t* output, size_t length) const {
    if (!mKeyed) return 0;
    return RunBlocks<true, false>(*mCore, input, output, length);
}

size_t CBlowFish::Decode(const uint8_t* input, uint8_t* output, size_t length) const {
    if (!mKeyed) return 0;
    return RunBlocks<false, false>(*mCore, input, output, length);
}

int CBlowfish::Initialize(const uint8_t* key, size_t length, bool standardOrder) {
    // Drops the earlier cipher of either kind. Encode and Decode test mBlowfish first, so one left
    // over would win over a new CBlowFish.
    Terminate();
    if (standardOrder) {
        mBlowfish = std::make_unique<Blowfish>();
        // On failure the cipher object stays in place but unkeyed, so later calls still reach it
        // and get 0.
        return mBlowfish->Initialize(key, length);
    }
    mCBlowFish = std::make_unique<CBlowFish>();
    return mCBlowFish->Initialize(key, length);
}

size_t CBlowfish::Encode(const uint8_t* input, uint8_t* output, size_t length) {
    // The result is the number of bytes written, which can exceed `length` because of the padding.
    if (mBlowfish) return mBlowfish->Encrypt(input, output, length);
    if (mCBlowFish) return mCBlowFish->Encode(input, output, length);
    return 0;
}

size_t CBlowfish::Decode(const uint8_t* input, uint8_t* output, size_t length) {
    if (mBlowfish) return mBlowfish->Decrypt(input, output, length);
    if (mCBlowFish) return mCBlowFish->Decode(input, output, length);
    return 0;
}

void CBlowfish::Terminate() {
    // Also discards the key state held by the ciphers; Encode and Decode return 0 until the next
    // successful Initialize.
    mBlowfish.reset();
    mCBlowFish.reset();
}
