/*
 * Makes one pass over the bytes, copying unreserved ones and expanding each other byte to three
 * characters.
 */
#include "data/UrlEncode.h"

namespace UrlEncode {

namespace {
constexpr char kUpperHex[] = "0123456789ABCDEF";

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}
}  // namespace

std::string UrlEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, so that a byte such as 0xE3 shifts to table index 14 and not to a negative
        // one.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kUpperHex[c >> 4];
            out += kUpperHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace UrlEncode
