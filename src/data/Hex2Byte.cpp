/*
 * Turns pairs of characters into bytes, high digit first, through one lookup that accepts any
 * character.
 */
#include "data/Hex2Byte.h"

namespace {
constexpr int kLetterBase = 10;
constexpr int kDigitsPerByte = 2;
constexpr int kNibble = 16;
}  // namespace

int Hex2Byte::GetHex(char character) {
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'a' && character <= 'z') return character - 'a' + kLetterBase;
    if (character >= 'A' && character <= 'Z') return character - 'A' + kLetterBase;
    return 0;
}

void Hex2Byte::HexToByte(std::string_view text, std::unique_ptr<uint8_t[]>& out, size_t& count) {
    count = text.size() / kDigitsPerByte;
    out = std::make_unique<uint8_t[]>(count);
    for (size_t i = 0; i < count; ++i) {
        const int high = GetHex(text[kDigitsPerByte * i]);
        const int low = GetHex(text[kDigitsPerByte * i + 1]);
        // The cast keeps the low eight bits: "1f" gives 1 * 16 + 15 = 31, while "zz" gives 35 * 16
        // + 35 = 595, stored as 83.
        out[i] = static_cast<uint8_t>(high * kNibble + low);
    }
}
