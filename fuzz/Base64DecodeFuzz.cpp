// Fuzzes strict Base64 decoding (server replies arrive as Base64 text): it must never read out of bounds,
// and whatever decodes must encode back to text that decodes to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<uint8_t> bytes;
    if (!Base64::decode_base64(text, bytes)) return 0;
    std::string again;
    Base64::encode_base64(bytes, again);
    std::vector<uint8_t> back;
    if (!Base64::decode_base64(again, back) || back != bytes) std::abort();
    return 0;
}
