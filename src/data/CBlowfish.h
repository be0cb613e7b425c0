// The file cipher: the program's own Blowfish variant that protects data at rest (downloaded resource
// files, the system file's network id). Published rounds and key schedule, but initial tables of our own
// (a setting) and, in CBlowFish, little-endian block halves. ECB: each 8-byte block stands alone.
// CBlowfish is the front that callers use; Blowfish and CBlowFish are the two byte orders behind it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "data/CBlowfishCore.h"

// Big-endian block halves; table words read least significant byte first.
class Blowfish {
public:
    static constexpr size_t kMinKeyBytes = 4;
    static constexpr size_t kMaxKeyBytes = CBlowfishCore::kMaxKeyBytes;

    Blowfish();
    ~Blowfish();
    // Keys from the settings' tables: 0 on success, 1 for a key outside 4 to 56 bytes (left unkeyed).
    int Initialize(const uint8_t* key, size_t length);
    // The same with explicit initial tables (CAppSettings::kFileCipherTableBytes bytes).
    int Initialize(const uint8_t* key, size_t length, const uint8_t* tables);
    void EncryptOneBlock(uint32_t& left, uint32_t& right) const;
    void DecryptOneBlock(uint32_t& left, uint32_t& right) const;
    // n rounded up to a multiple of 8.
    static size_t GetOutputSize(size_t n) { return CBlowfishCore::AlignToBlock(n); }
    // Enciphers `length` bytes, the last block filled up with zeros; `output` holds GetOutputSize(length)
    // bytes and may be `input`. Returns the output length (0 when unkeyed).
    size_t Encrypt(const uint8_t* input, uint8_t* output, size_t length) const;
    // Deciphers the whole blocks of `length`; a trailing partial block is copied unchanged. Returns
    // `length` (0 when unkeyed).
    size_t Decrypt(const uint8_t* input, uint8_t* output, size_t length) const;

private:
    std::unique_ptr<CBlowfishCore> mCore;
    bool mKeyed = false;
};

// Little-endian block halves; S-box words read least significant byte first, P-array words the reverse.
class CBlowFish {
public:
    static constexpr size_t kMinKeyBytes = 1;

    CBlowFish();
    ~CBlowFish();
    // Keys from the settings' tables: 0 on success, 1 for an empty key (left unkeyed).
    int Initialize(const uint8_t* key, size_t length);
    int Initialize(const uint8_t* key, size_t length, const uint8_t* tables);
    void Blowfish_encipher(uint32_t& left, uint32_t& right) const;
    void Blowfish_decipher(uint32_t& left, uint32_t& right) const;
    static size_t GetOutputLength(size_t n) { return CBlowfishCore::AlignToBlock(n); }
    // As Blowfish::Encrypt and Blowfish::Decrypt.
    size_t Encode(const uint8_t* input, uint8_t* output, size_t length) const;
    size_t Decode(const uint8_t* input, uint8_t* output, size_t length) const;

private:
    std::unique_ptr<CBlowfishCore> mCore;
    bool mKeyed = false;
};

// Holds at most one of the two; a plain object kept on the stack for one operation.
class CBlowfish {
public:
    CBlowfish() = default;
    ~CBlowfish() = default;
    CBlowfish(const CBlowfish&) = delete;
    CBlowfish& operator=(const CBlowfish&) = delete;

    // Terminate(), then a keyed Blowfish (standardOrder) or CBlowFish; returns that class's result.
    int Initialize(const uint8_t* key, size_t length, bool standardOrder);
    // Enciphers through the held cipher; `output` may be `input` and holds GetAlignSize(length) bytes.
    // Returns the output length, 0 when nothing is held.
    size_t Encode(const uint8_t* input, uint8_t* output, size_t length);
    // Deciphers through the held cipher; 0 when nothing is held.
    size_t Decode(const uint8_t* input, uint8_t* output, size_t length);
    static size_t GetAlignSize(size_t n) { return CBlowfishCore::AlignToBlock(n); }
    // Destroys the held cipher.
    void Terminate();

private:
    std::unique_ptr<Blowfish> mBlowfish;
    std::unique_ptr<CBlowFish> mCBlowFish;
};
