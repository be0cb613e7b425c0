// What the protocol needs of the game's byte codings: the request cipher under a key text with Base64 on
// top, and the MD5 names of resource files. An interface so that the protocol can be tested on its own;
// GameWireCodec() is the game's real coding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace devserver {

class WireCodec {
public:
    virtual ~WireCodec() = default;
    // Enciphers `plain` under the key text (read as hexadecimal) and returns it as Base64 text.
    virtual std::string Seal(std::string_view keyText, std::string_view plain) const = 0;
    // Base64-decodes and deciphers `text`; nullopt when it does not decode or is not whole cipher blocks.
    // The result ends at the first NUL byte.
    virtual std::optional<std::string> Open(std::string_view keyText, std::string_view text) const = 0;
    // Lower-case hexadecimal MD5 digest of `text`.
    virtual std::string Md5Hex(std::string_view text) const = 0;
};

// The game's own request cipher, Base64 and MD5.
const WireCodec& GameWireCodec();

}  // namespace devserver
