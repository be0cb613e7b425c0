// Arbitrary bytes at the reply decipher (Base64 text of Blowfish blocks under the reply key, padding
// stripped, the text taken up to its first NUL): as the body's text, and as raw cipher blocks. Neither
// crashes; and a text enciphered as the server seals it comes back as it went in, up to its first NUL.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "FuzzQuiet.h"
#include "data/Base64.h"
#include "data/Hex2Byte.h"
#include "data/netBlowFish.h"
#include "network/CNetworkManager.h"

namespace {

constexpr size_t kBlock = 8;

std::string Base64Of(const uint8_t* bytes, size_t length) {
    std::string text;
    Base64::encode_base64(std::span<const uint8_t>(bytes, length), text);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    static const std::string key = CNetworkManager::getDocumentName();
    static const netBlowFish::BLOWFISH cipher = [] {
        std::unique_ptr<uint8_t[]> keyBytes;
        size_t keyLength = 0;
        Hex2Byte::HexToByte(key, keyBytes, keyLength);
        return netBlowFish::BLOWFISH(keyBytes.get(), keyLength);
    }();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string plain;
    CNetworkManager::DecryptParam(input, key, plain);
    if (size >= kBlock) CNetworkManager::DecryptParam(Base64Of(data, size - size % kBlock), key, plain);

    size_t sealedLength = 0;
    const std::unique_ptr<uint8_t[]> sealed = cipher.Encrypt_ECB(data, size, sealedLength);
    if (!sealed || !CNetworkManager::DecryptParam(Base64Of(sealed.get(), sealedLength), key, plain) ||
        plain != input.substr(0, input.find('\0')))
        std::abort();
    return 0;
}
