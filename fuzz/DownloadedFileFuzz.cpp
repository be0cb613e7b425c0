// Arbitrary bytes as a downloaded file, deciphered as the file-access layer deciphers "<name>.e" copies
// (little-endian Blowfish under the resource file key, a trailing partial block left as it is): no
// crash at any length, and whole blocks enciphered come back byte for byte.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzQuiet.h"
#include "app/CAppSettings.h"
#include "data/CBlowfish.h"

namespace {

constexpr size_t kBlock = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    static const std::string key = CAppSettings::Instance().mResourceFileKey;
    CBlowfish cipher;
    cipher.Initialize(reinterpret_cast<const uint8_t*>(key.data()), key.size(), false);
    std::vector<uint8_t> deciphered(data, data + size);
    cipher.Decode(deciphered.data(), deciphered.data(), deciphered.size());
    // The tail past the whole blocks stays as it came.
    const size_t whole = size - size % kBlock;
    if (size > whole && std::memcmp(deciphered.data() + whole, data + whole, size - whole) != 0) std::abort();
    std::vector<uint8_t> again(deciphered.begin(), deciphered.begin() + static_cast<long>(whole));
    cipher.Encode(again.data(), again.data(), again.size());
    if (whole > 0 && std::memcmp(again.data(), data, whole) != 0) std::abort();
    cipher.Terminate();
    return 0;
}
