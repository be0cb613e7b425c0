/*
 * Joins the game's Blowfish, Base64, hexadecimal and MD5 helpers into the codec that the protocol
 * and the resource files use. Seal enciphers and then encodes; Open undoes the two in reverse
 * order with the same key text. The codec holds no state, so one constant object serves all
 * callers.
 */
#include "devserver/WireCodec.h"

#include <cstring>
#include <memory>
#include <vector>

#include "app/CMD5.h"
#include "data/Base64.h"
#include "data/Hex2Byte.h"
#include "data/netBlowFish.h"

namespace devserver {

namespace {

constexpr size_t kCipherBlockBytes = 8;

class GameCodec : public WireCodec {
public:
    std::string Seal(std::string_view keyText, std::string_view plain) const override {
        std::unique_ptr<uint8_t[]> key;
        size_t keyLength = 0;
        Hex2Byte::HexToByte(keyText, key, keyLength);
        netBlowFish::BLOWFISH cipher(key.get(), keyLength);
        size_t length = 0;
        std::unique_ptr<uint8_t[]> sealed =
            cipher.Encrypt_ECB(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), length);
        std::string text;
        // The length comes from the cipher, not from the plain text, because whole blocks are
        // encoded.
        Base64::encode_base64(std::span<const uint8_t>(sealed.get(), length), text);
        return text;
    }

    std::optional<std::string> Open(std::string_view keyText, std::string_view text) const override {
        std::vector<uint8_t> bytes;
        // Whole blocks are required before deciphering: 16 bytes pass, while 12 bytes or an empty
        // text are refused.
        if (!Base64::decode_base64(text, bytes) || bytes.empty() || bytes.size() % kCipherBlockBytes != 0) {
            return std::nullopt;
        }
        std::unique_ptr<uint8_t[]> key;
        size_t keyLength = 0;
        Hex2Byte::HexToByte(keyText, key, keyLength);
        netBlowFish::BLOWFISH cipher(key.get(), keyLength);
        size_t length = 0;
        std::unique_ptr<uint8_t[]> plain = cipher.Decrypt_ECB(bytes.data(), bytes.size(), length);
        if (!plain) return std::nullopt;
        const char* begin = reinterpret_cast<const char*>(plain.get());
        // The search stays within the deciphered length, so a text without a NUL is kept whole. A
        // NUL inside the plain text cuts it: "ab", NUL, "cd" opens as "ab".
        const void* nul = std::memchr(begin, '\0', length);
        return std::string(begin, nul ? static_cast<const char*>(nul) - begin : length);
    }

    std::string Md5Hex(std::string_view text) const override { return CMD5::HexDigest(text); }
};

}  // namespace

const WireCodec& GameWireCodec() {
    static const GameCodec codec;
    return codec;
}

}  // namespace devserver
