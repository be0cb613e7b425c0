/*
 * Pins down the bytes that the file cipher produces and how it treats key lengths, partial blocks
 * and a lack of a key. Blowfish and CBlowFish are the two byte-order variants; CBlowfish is the
 * front for both, and the last argument of its Initialize chooses the standard order (true) or the
 * little-endian one (false). Encode and Decode do nothing until an Initialize has succeeded. The
 * tables come from the shared CAppSettings instance, so tests that depend on their content reset
 * it first.
 */
#include "data/CBlowfish.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CAppSettings.h"
#include "data/netBlowFish.h"
#include "support/TestSupport.h"

namespace {

// Spelled as single characters because a string literal would add a terminating zero, which sizeof
// would count as part of the key.
const uint8_t kResourceKey[] = {'Q', 'U', 'I', 'V', 'L', 'E', 'N'};
const uint8_t kSystemKey[] = {'p', 'o', 'm', 'e', 'r', 'i', 't', 'u', 'l', 'v', 'a', 'n', 's', 'h', 'e', 'k'};

std::string ToHex(const uint8_t* data, size_t n) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        // High half of the byte first, so 0x0A becomes "0A" and leading zeros are kept.
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

uint32_t Swap(uint32_t v) {
    return __builtin_bswap32(v);
}

// The published tables written as table bytes, P-array words in `pBigEndian` order, S-box words
// little-endian.
CAppSettings::tFileCipherTables PiTables(bool pBigEndian) {
    CAppSettings::tFileCipherTables tables{};
    for (size_t i = 0; i < CBlowfishCore::kTableWords; ++i) {
        const uint32_t w = netBlowFish::kInitialTables[i];
        // Word i is stored at byte 4 * i and the P-array comes first: Blowfish's 18 P words fill
        // bytes 0 to 71, and the S-boxes follow.
        if (pBigEndian && i < CBlowfishCore::kPArrayWords) {
            BlowfishStoreBE(tables.data() + 4 * i, w);
        } else {
            BlowfishStoreLE(tables.data() + 4 * i, w);
        }
    }
    return tables;
}

TEST(CBlowfishTest, TableByteOrdersMatchThePublishedCipherOnPiTables) {
    // With the digits of pi as table bytes, both variants must reduce to the published cipher: this pins
    // down which byte order each one reads its tables and block halves in.
    const uint8_t key[] = {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
    // Left and right halves of one 8-byte block, kept as numbers so that each variant can store
    // them in its own byte order.
    const uint32_t plainL = 0x01234567, plainR = 0x89ABCDEF;
    const uint32_t cipherL = 0x0ACEAB0F, cipherR = 0xC6A0A28D;

    // The two variants are mirror images: this one takes little-endian P words and big-endian
    // block halves, CBlowFish the reverse. Swapping either argument would give other ciphertext.
    Blowfish standard;
    ASSERT_EQ(standard.Initialize(key, sizeof(key), PiTables(false).data()), 0);
    uint8_t block[8];
    BlowfishStoreBE(block, plainL);
    BlowfishStoreBE(block + 4, plainR);
    EXPECT_EQ(standard.Encrypt(block, block, 8), 8u);
    EXPECT_EQ(ToHex(block, 8), "0ACEAB0FC6A0A28D");

    CBlowFish little;
    ASSERT_EQ(little.Initialize(key, sizeof(key), PiTables(true).data()), 0);
    BlowfishStoreLE(block, plainL);
    BlowfishStoreLE(block + 4, plainR);
    EXPECT_EQ(little.Encode(block, block, 8), 8u);
    EXPECT_EQ(BlowfishLoadLE(block), cipherL);
    EXPECT_EQ(BlowfishLoadLE(block + 4), cipherR);
    uint32_t l = plainL, r = plainR;
    // Works on the two words in place, with no bytes involved, so the result must equal the
    // published halves directly.
    little.Blowfish_encipher(l, r);
    EXPECT_EQ(l, cipherL);
    little.Blowfish_decipher(l, r);
    EXPECT_EQ(r, plainR);
    // Shows that this half differs from its own byte swap, so a wrong byte order could not slip
    // through the comparisons above.
    EXPECT_NE(Swap(cipherL), cipherL);
}

TEST(CBlowfishTest, BuiltInTablesGiveStableCipherText) {
    // Enciphered content outlives builds: these bytes must never change with the built-in settings
    // (computed once by a separate implementation of the same method).
    CAppSettings::Instance().ResetToDefaults();
    // Sixteen characters make two whole 8-byte blocks, so zero filling plays no part in the
    // expected bytes.
    const std::string text = "brivel-file-data";
    std::vector<uint8_t> buffer(text.begin(), text.end());
    CBlowfish cipher;
    ASSERT_EQ(cipher.Initialize(kResourceKey, sizeof(kResourceKey), false), 0);
    cipher.Encode(buffer.data(), buffer.data(), buffer.size());
    const std::string little = ToHex(buffer.data(), buffer.size());
    // Encode has overwritten the buffer in place, so the plain text is put back before the second
    // order is tried.
    buffer.assign(text.begin(), text.end());
    ASSERT_EQ(cipher.Initialize(kSystemKey, sizeof(kSystemKey), true), 0);
    cipher.Encode(buffer.data(), buffer.data(), buffer.size());
    const std::string standard = ToHex(buffer.data(), buffer.size());
    EXPECT_EQ(little, "E3AE37E35444E42837BEB1603809ED9F");
    EXPECT_EQ(standard, "DE707D7C5CA0D87B0007053D57670869");
}

TEST(CBlowfishTest, PartialLastBlockIsZeroFilled) {
    for (bool standardOrder : {true, false}) {
        SCOPED_TRACE(standardOrder);
        const std::string text = "thirteen byte";
        // The 13 characters are rounded up to 16 bytes. The 0xEE filling makes sure that the zeros
        // found at the end were written by Encode.
        std::vector<uint8_t> buffer(CBlowfish::GetAlignSize(text.size()), 0xEE);
        std::copy(text.begin(), text.end(), buffer.begin());
        CBlowfish cipher;
        ASSERT_EQ(cipher.Initialize(kSystemKey, sizeof(kSystemKey), standardOrder), 0);
        // Only 13 bytes are passed in, but 16 are written, so the output buffer needs room for the
        // rounded-up size.
        EXPECT_EQ(cipher.Encode(buffer.data(), buffer.data(), text.size()), 16u);
        cipher.Decode(buffer.data(), buffer.data(), buffer.size());
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 13), text);
        EXPECT_EQ(buffer[13], 0);
        EXPECT_EQ(buffer[14], 0);
        EXPECT_EQ(buffer[15], 0);
    }
}

TEST(CBlowfishTest, EncodeIntoAnotherBufferAndDecodeBack) {
    std::vector<uint8_t> plain(4096);
    // The values wrap at 256, for example 37 * 7 = 259 gives 3, and as 7 is odd each byte value
    // occurs.
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = uint8_t(i * 7);
    std::vector<uint8_t> coded(plain.size()), back(plain.size());
    CBlowfish cipher;
    cipher.Initialize(kResourceKey, sizeof(kResourceKey), false);
    EXPECT_EQ(cipher.Encode(plain.data(), coded.data(), plain.size()), plain.size());
    EXPECT_NE(coded, plain);
    cipher.Decode(coded.data(), back.data(), coded.size());
    EXPECT_EQ(back, plain);
    // A wrong key deciphers without error, to other bytes.
    const uint8_t other[] = {'Q', 'U', 'I', 'V', 'L', 'E', 'M'};
    cipher.Initialize(other, sizeof(other), false);
    cipher.Decode(coded.data(), back.data(), coded.size());
    EXPECT_NE(back, plain);
}

TEST(CBlowfishTest, DecodeOfAPartialTailStaysWithinTheBuffer) {
    std::vector<uint8_t> buffer = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    std::vector<uint8_t> out(buffer.size(), 0);
    CBlowfish cipher;
    cipher.Initialize(kResourceKey, sizeof(kResourceKey), false);
    // Of 11 bytes, the first 8 form a block and are deciphered; the remaining 3 are copied as they
    // are, and the full 11 is returned.
    EXPECT_EQ(cipher.Decode(buffer.data(), out.data(), buffer.size()), buffer.size());
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 8, out.end()), (std::vector<uint8_t>{9, 10, 11}));
}

TEST(CBlowfishTest, KeyLengthRulesAndTheEmptyFront) {
    testing_support::LogCapture log;
    CBlowfish cipher;
    uint8_t buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(cipher.Encode(buffer, buffer, 8), 0u);
    EXPECT_EQ(cipher.Decode(buffer, buffer, 8), 0u);
    EXPECT_EQ(buffer[0], 1);

    const std::vector<uint8_t> key(57, 'k');
    // Initialize returns 0 on success and 1 for a refused key. The standard order accepts 4 to 56
    // bytes, so 3 and 57 fail; the other order takes 1 and 57 bytes as well and refuses an empty
    // key.
    EXPECT_EQ(cipher.Initialize(key.data(), 3, true), 1);
    EXPECT_EQ(cipher.Initialize(key.data(), 57, true), 1);
    EXPECT_EQ(cipher.Encode(buffer, buffer, 8), 0u);  // an unkeyed cipher changes nothing
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(cipher.Initialize(key.data(), 4, true), 0);
    EXPECT_EQ(cipher.Initialize(key.data(), 56, true), 0);
    EXPECT_EQ(cipher.Initialize(key.data(), 1, false), 0);
    EXPECT_EQ(cipher.Initialize(key.data(), 57, false), 0);
    EXPECT_EQ(cipher.Initialize(key.data(), 0, false), 1);
    EXPECT_TRUE(log.HasErrors());

    cipher.Initialize(key.data(), 8, false);
    // Terminate drops the key, which puts the cipher back in its state before the first
    // Initialize.
    cipher.Terminate();
    EXPECT_EQ(cipher.Encode(buffer, buffer, 8), 0u);
    EXPECT_EQ(CBlowfish::GetAlignSize(0), 0u);
    EXPECT_EQ(CBlowfish::GetAlignSize(9), 16u);
    EXPECT_EQ(Blowfish::GetOutputSize(16), 16u);
    EXPECT_EQ(CBlowFish::GetOutputLength(1), 8u);
}

TEST(CBlowfishTest, TablesComeFromTheSettings) {
    const std::string text = "settings";
    // Builds and keys a new cipher on each call, so that a change to the settings between two
    // calls takes effect.
    auto encode = [&] {
        std::vector<uint8_t> buffer(text.begin(), text.end());
        CBlowfish cipher;
        cipher.Initialize(kResourceKey, sizeof(kResourceKey), false);
        cipher.Encode(buffer.data(), buffer.data(), buffer.size());
        return buffer;
    };
    CAppSettings::Instance().ResetToDefaults();
    const auto builtIn = encode();
    CAppSettings::Instance().mFileCipherTables[0] ^= 0x01;  // a P-array word: always in use
    EXPECT_NE(encode(), builtIn);
    // Also leaves the shared settings unchanged for tests that run later in the same process.
    CAppSettings::Instance().ResetToDefaults();
    EXPECT_EQ(encode(), builtIn);
}

}  // namespace
