/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time. Encoding
 * indexes the alphabet with six-bit values; decoding uses a reverse table built from the same
 * alphabet at compile time, so the two cannot drift apart. Both build their result in a local and
 * move it into `out` at the end.
 */
#include "data/Base64.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
constexpr int8_t kInvalid = -1;
constexpr size_t kGroupChars = 4;

// Has an entry for every byte value, so no range check is needed before a lookup. "=" stays
// invalid, which is how padding in a group's first two places gets refused.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& v : table) v = kInvalid;
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

bool Base64::encode_base64(std::span<const uint8_t> bytes, std::string& out) {
    std::string text;
    // Adding 2 rounds up to whole groups: 4 bytes give 2 groups, 8 characters.
    text.reserve((bytes.size() + 2) / 3 * kGroupChars);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The bytes of "Man" make 0x4D616E, which splits into 19, 22, 5, 46 and gives "TWFu".
        const uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        text += kAlphabet[v >> 18];
        text += kAlphabet[(v >> 12) & 63];
        text += kAlphabet[(v >> 6) & 63];
        text += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits: "M" alone gives 19 and 16, then two pads, "TQ==".
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (rest == 2) v |= uint32_t(bytes[i + 1]) << 8;
        text += kAlphabet[v >> 18];
        text += kAlphabet[(v >> 12) & 63];
        text += rest == 2 ? kAlphabet[(v >> 6) & 63] : kPad;
        text += kPad;
    }
    out = std::move(text);
    return true;
}

bool Base64::decode_base64(std::string_view text, std::vector<uint8_t>& out) {
    // Empty text passes and decodes to no bytes.
    if (text.size() % kGroupChars != 0) return false;
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / kGroupChars * 3);
    for (size_t i = 0; i < text.size(); i += kGroupChars) {
        // The unsigned cast keeps characters from 0x80 up from becoming negative indexes.
        const auto c = [&](size_t k) { return static_cast<uint8_t>(text[i + k]); };
        const int8_t a = kDecode[c(0)];
        const int8_t b = kDecode[c(1)];
        if (a == kInvalid || b == kInvalid) return false;
        if (c(2) == kPad) {
            bytes.push_back(uint8_t((a << 2) | (b >> 4)));
            break;
        }
        const int8_t d = kDecode[c(2)];
        if (d == kInvalid) return false;
        if (c(3) == kPad) {
            bytes.push_back(uint8_t((a << 2) | (b >> 4)));
            bytes.push_back(uint8_t((b << 4) | (d >> 2)));
            break;
        }
        const int8_t e = kDecode[c(3)];
        if (e == kInvalid) return false;
        bytes.push_back(uint8_t((a << 2) | (b >> 4)));
        bytes.push_back(uint8_t((b << 4) | (d >> 2)));
        // The cast drops the bits of `d` already used in the second byte: for "TWFu", 5 << 6 is
        // cut to 0x40, and 46 makes it 0x6E.
        bytes.push_back(uint8_t((d << 6) | e));
    }
    out = std::move(bytes);
    return true;
}
