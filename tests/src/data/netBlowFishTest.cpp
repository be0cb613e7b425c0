/*
 * Checks the Blowfish cipher at two levels: single 8-byte blocks against known results, and whole
 * buffers in ECB mode with the padding this class adds. A cipher takes its key in the constructor,
 * and IsKeyed tells whether the key was accepted before it is used. The block calls work in place,
 * while the ECB calls return a new buffer and report its length through the last argument. Bytes
 * are compared as upper-case hexadecimal text, the form the tables use.
 */
#include "data/netBlowFish.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Hex2Byte.h"
#include "support/TestSupport.h"

namespace {

// Reads two digits at a time and drops an odd last one; std::stoi throws on a pair that does not
// start with a hex digit.
std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Upper case matters, because the result is compared as text with the table entries.
std::string ToHex(const uint8_t* data, size_t n) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

// Each text is 16 hexadecimal digits, that is 8 bytes, the size of one cipher block.
struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Eric Young's published Blowfish vectors (key, clear, cipher), a selection.
const Vector kPublished[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
};

TEST(netBlowFishTest, PublishedVectorsEncipherAndDecipher) {
    for (const Vector& v : kPublished) {
        SCOPED_TRACE(v.key);
        const auto key = FromHex(v.key);
        netBlowFish::BLOWFISH cipher(key.data(), key.size());
        ASSERT_TRUE(cipher.IsKeyed());
        auto block = FromHex(v.plain);
        cipher.EncryptBlock(block.data());
        EXPECT_EQ(ToHex(block.data(), 8), v.cipher);
        // Works on the block just enciphered, so the clear text must come back from the cipher's
        // own output.
        cipher.DecryptBlock(block.data());
        EXPECT_EQ(ToHex(block.data(), 8), v.plain);
    }
}

TEST(netBlowFishTest, KeysOfOtherLengthsMatchThePublishedSchedule) {
    // From the published variable-key-length set: the key is a prefix of this text, the clear block fixed.
    const auto longKey = FromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    // length is how many leading bytes of longKey form the key: 1 uses F0 alone, and 24 uses the
    // whole text.
    const struct {
        size_t length;
        const char* cipher;
    } cases[] = {
        {1, "F9AD597C49DB005E"}, {7, "8BB77032F960629D"}, {16, "93142887EE3BE15C"}, {24, "05044B62FA52D080"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        netBlowFish::BLOWFISH cipher(longKey.data(), c.length);
        auto block = FromHex("FEDCBA9876543210");
        cipher.EncryptBlock(block.data());
        EXPECT_EQ(ToHex(block.data(), 8), c.cipher);
    }
}

// 0 and 57 bytes fall just outside the limits and 56 is the longest key taken. A refused key logs
// an error but still leaves an object that can be called: encrypting returns null and sets the
// length to 0, replacing the 99 put there before.
TEST(netBlowFishTest, RefusesKeysOutsideOneTo56Bytes) {
    testing_support::LogCapture log;
    const std::vector<uint8_t> key(57, 0x41);
    netBlowFish::BLOWFISH tooLong(key.data(), key.size());
    netBlowFish::BLOWFISH empty(key.data(), 0);
    EXPECT_FALSE(tooLong.IsKeyed());
    EXPECT_FALSE(empty.IsKeyed());
    EXPECT_TRUE(log.HasErrors());
    size_t n = 99;
    const uint8_t text[] = {'{', '}'};
    EXPECT_EQ(tooLong.Encrypt_ECB(text, sizeof(text), n), nullptr);
    EXPECT_EQ(n, 0u);
    netBlowFish::BLOWFISH longest(key.data(), 56);
    EXPECT_TRUE(longest.IsKeyed());
}

class netBlowFishEcbTest : public ::testing::Test {
protected:
    // The key is the eight characters themselves as raw bytes, without the terminating zero; they
    // are not read as hexadecimal.
    netBlowFishEcbTest() : mCipher(reinterpret_cast<const uint8_t*>("01234567"), 8) {}
    netBlowFish::BLOWFISH mCipher;
};

// The length is rounded up to a multiple of 8 and then one more block is added: 5 becomes 8 + 8 =
// 16, 8 stays 8 and also becomes 16, and 17 becomes 24 + 8 = 32. Decrypting must give back the
// exact length, so the padding has to be recognisable without a stored size.
TEST_F(netBlowFishEcbTest, PaddingRoundsUpAndAddsOneBlock) {
    for (const auto& [n, expected] :
         std::vector<std::pair<size_t, size_t>>{{0, 8}, {5, 16}, {8, 16}, {16, 24}, {17, 32}}) {
        SCOPED_TRACE(n);
        const std::string text(n, 'a');
        size_t outLength = 0;
        auto out = mCipher.Encrypt_ECB(reinterpret_cast<const uint8_t*>(text.data()), n, outLength);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(outLength, expected);
        size_t back = 0;
        auto plain = mCipher.Decrypt_ECB(out.get(), outLength, back);
        ASSERT_EQ(back, n);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain.get()), back), text);
    }
}

// The text ends in "}", 0x7D, and 0x7D ^ 0xCC = 0xB1. The XOR makes the padding differ from the
// last text byte, so stripping the trailing run of equal bytes stops exactly at the end of the
// text.
TEST_F(netBlowFishEcbTest, PaddingBytesAreTheLastByteXorCC) {
    const std::string text = "{\"a\":\"1\"}";  // 9 bytes: 7 + 8 bytes of padding
    size_t outLength = 0;
    auto out = mCipher.Encrypt_ECB(reinterpret_cast<const uint8_t*>(text.data()), text.size(), outLength);
    ASSERT_EQ(outLength, 24u);
    // Deciphers block by block, because Decrypt_ECB would strip the padding this test looks at.
    for (size_t i = 0; i < outLength; i += 8) mCipher.DecryptBlock(out.get() + i);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.get()), text.size()), text);
    for (size_t i = text.size(); i < outLength; ++i) EXPECT_EQ(out[i], 0xB1) << i;
}

// Two equal clear blocks give two equal cipher blocks, as ECB has no chaining; the third block is
// padding.
TEST_F(netBlowFishEcbTest, BlocksAreEncipheredIndependently) {
    const std::string text(16, 'x');
    size_t outLength = 0;
    auto out = mCipher.Encrypt_ECB(reinterpret_cast<const uint8_t*>(text.data()), text.size(), outLength);
    ASSERT_EQ(outLength, 24u);
    EXPECT_EQ(ToHex(out.get(), 8), ToHex(out.get() + 8, 8));
}

TEST_F(netBlowFishEcbTest, DecryptRefusesPartialBlocksAndStripsTrailingRun) {
    testing_support::LogCapture log;
    const uint8_t seven[7] = {};
    size_t n = 5;
    // A length that is not a multiple of 8 gives null, with the length set to 0.
    EXPECT_EQ(mCipher.Decrypt_ECB(seven, sizeof(seven), n), nullptr);
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(log.HasErrors());

    // A block that deciphers to eight equal bytes strips to nothing and never runs past the start.
    uint8_t block[8];
    std::fill(block, block + 8, 0x20);
    mCipher.EncryptBlock(block);
    auto plain = mCipher.Decrypt_ECB(block, 8, n);
    // An empty result is still a buffer, so callers can tell it from a failure, which returns
    // null.
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(n, 0u);
}

TEST(netBlowFishTest, HexKeyTextGivesTheRequestKey) {
    // The server link reads its key text as hexadecimal: 16 characters give the 8 key bytes.
    std::unique_ptr<uint8_t[]> key;
    size_t count = 0;
    // Same key and clear block as a row of kPublished, so the same cipher text must come out;
    // using the 16 characters as raw key bytes would give a different key.
    Hex2Byte::HexToByte("0123456789ABCDEF", key, count);
    ASSERT_EQ(count, 8u);
    netBlowFish::BLOWFISH cipher(key.get(), count);
    auto block = FromHex("1111111111111111");
    cipher.EncryptBlock(block.data());
    EXPECT_EQ(ToHex(block.data(), 8), "61F9C3802281B096");
}

}  // namespace
