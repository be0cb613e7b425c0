// Base64 with the standard alphabet and "=" padding, no line breaks; decoding is strict.
// Plain C++ with no engine state: the server link and the dev server both use it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Base64 {
public:
    // Replaces `out` with the encoding of `bytes`; always true.
    static bool encode_base64(std::span<const uint8_t> bytes, std::string& out);
    // Decodes `text`; `out` is replaced only on success. Fails on a length that is not a multiple of 4,
    // a character outside the alphabet (white space included) and "=" in a group's first two places.
    // A group with "=" ends the decoding: whatever follows it is ignored.
    static bool decode_base64(std::string_view text, std::vector<uint8_t>& out);
};
