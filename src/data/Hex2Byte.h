// Reading of hexadecimal key texts into bytes. Lenient by design: letters past "f" read as values above
// 15 and other characters as 0, so any text gives a key (the server keys are built this way).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class Hex2Byte {
public:
    // Byte i is (GetHex(text[2i]) * 16 + GetHex(text[2i + 1])) mod 256; count = text length / 2
    // (a last odd character is ignored). `out` is a new buffer of `count` bytes.
    static void HexToByte(std::string_view text, std::unique_ptr<uint8_t[]>& out, size_t& count);
    // 0-9 for "0"-"9", 10-35 for "a"-"z" and "A"-"Z", 0 for anything else.
    static int GetHex(char character);
};
