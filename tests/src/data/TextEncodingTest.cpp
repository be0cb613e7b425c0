/*
 * Pins three text codecs to fixed expected results: Base64 in both directions, hexadecimal pairs
 * to bytes, and percent-escaping of text. The Base64 checks cover exact output, a strict decoder
 * and where padding stops it. The hexadecimal checks pin a lenient reader that turns characters
 * outside the hex digits into numbers instead of failing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Base64.h"
#include "data/Hex2Byte.h"
#include "data/UrlEncode.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(Base64Test, EncodesTheRfcExamples) {
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases) {
        // Both outputs start with leftover content, so a codec that appended instead of replacing
        // would fail, even on the empty input.
        std::string text = "stale";
        EXPECT_TRUE(Base64::encode_base64(Bytes(plain), text));
        EXPECT_EQ(text, encoded);
        std::vector<uint8_t> back{1, 2, 3};
        EXPECT_TRUE(Base64::decode_base64(encoded, back)) << encoded;
        EXPECT_EQ(back, Bytes(plain)) << encoded;
    }
}

TEST(Base64Test, RoundTripsEveryByteValue) {
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = uint8_t(i);
    std::string text;
    Base64::encode_base64(all, text);
    // 256 bytes make 344 characters, long enough for an encoder that wraps its lines to break
    // them; the strict decoder below refuses line breaks.
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    std::vector<uint8_t> back;
    ASSERT_TRUE(Base64::decode_base64(text, back));
    EXPECT_EQ(back, all);
}

TEST(Base64Test, StrictDecodingFailsWithoutTouchingTheOutput) {
    // In turn: a short group, "=" in the first and second places, a line break after a good group,
    // a space, and a character outside the alphabet. The fourth shows that a group already decoded
    // must not reach the output when a later one fails.
    const char* bad[] = {"Zm9", "=m9v", "Z=9v", "Zm9v\nYg==", "Zm 9", "Zm9*"};
    for (const char* text : bad) {
        std::vector<uint8_t> out{7};
        EXPECT_FALSE(Base64::decode_base64(text, out)) << text;
        EXPECT_EQ(out, std::vector<uint8_t>{7}) << text;
    }
}

// Whatever follows a padded group is ignored, whether it is valid Base64 ("Zm9v") or not ("!!!!").
TEST(Base64Test, PaddedGroupEndsTheDecoding) {
    std::vector<uint8_t> out;
    ASSERT_TRUE(Base64::decode_base64("Zg==Zm9v", out));
    EXPECT_EQ(out, Bytes("f"));
    ASSERT_TRUE(Base64::decode_base64("Zm8=!!!!", out));
    EXPECT_EQ(out, Bytes("fo"));
    // A third "=" alone ends the group too, whatever the fourth character is.
    ASSERT_TRUE(Base64::decode_base64("Zg=A", out));
    EXPECT_EQ(out, Bytes("f"));
}

TEST(Hex2ByteTest, ReadsPairsModulo256AndIgnoresAnOddLastCharacter) {
    std::unique_ptr<uint8_t[]> out;
    size_t count = 0;
    Hex2Byte::HexToByte("00ff7F10a0B1c2D3", out, count);
    ASSERT_EQ(count, 8u);
    const uint8_t expected[] = {0x00, 0xFF, 0x7F, 0x10, 0xA0, 0xB1, 0xC2, 0xD3};
    EXPECT_TRUE(std::equal(expected, expected + 8, out.get()));

    Hex2Byte::HexToByte("0g", out, count);
    ASSERT_EQ(count, 1u);
    // "g" counts as 16, so the pair gives 0 * 16 + 16.
    EXPECT_EQ(out[0], 16);
    Hex2Byte::HexToByte("zz", out, count);  // 35 * 16 + 35 = 595, carry lost
    EXPECT_EQ(out[0], 595 % 256);
    Hex2Byte::HexToByte("12345", out, count);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(out[1], 0x34);
    Hex2Byte::HexToByte("", out, count);
    EXPECT_EQ(count, 0u);
}

// Letters count on past F up to Z (10 + 25 = 35), and other characters give 0, so a caller cannot
// tell them from a real "0".
TEST(Hex2ByteTest, GetHexCoversDigitsAndBothLetterCases) {
    EXPECT_EQ(Hex2Byte::GetHex('0'), 0);
    EXPECT_EQ(Hex2Byte::GetHex('9'), 9);
    EXPECT_EQ(Hex2Byte::GetHex('a'), 10);
    EXPECT_EQ(Hex2Byte::GetHex('F'), 15);
    EXPECT_EQ(Hex2Byte::GetHex('z'), 35);
    EXPECT_EQ(Hex2Byte::GetHex('Z'), 35);
    EXPECT_EQ(Hex2Byte::GetHex('\0'), 0);
    EXPECT_EQ(Hex2Byte::GetHex('-'), 0);
    EXPECT_EQ(Hex2Byte::GetHex('\xC3'), 0);
}

TEST(UrlEncodeTest, KeepsUnreservedAndEscapesEverythingElse) {
    EXPECT_EQ(UrlEncode::UrlEncode(""), "");
    EXPECT_EQ(UrlEncode::UrlEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(UrlEncode::UrlEncode("a+b/c=d"), "a%2Bb%2Fc%3Dd");
    EXPECT_EQ(UrlEncode::UrlEncode("line\nend space"), "line%0Aend%20space");
    EXPECT_EQ(UrlEncode::UrlEncode("\xE8\x88\xB9"), "%E8%88%B9");
    // The explicit length keeps the leading zero byte, which would otherwise end the literal.
    EXPECT_EQ(UrlEncode::UrlEncode(std::string("\0%", 2)), "%00%25");
}

}  // namespace
