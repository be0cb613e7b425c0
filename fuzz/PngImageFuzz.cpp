// Arbitrary bytes as a PNG picture: a corrupt or hostile file must give an empty image, never a crash
// or an allocation the size of a lie in its header. Whatever the quick path for the common forms takes,
// libpng must take too, with the very same pixels; each input is tried as given and with its chunk
// CRCs made right, so that mutations reach past the CRC checks. The system libpng is not instrumented,
// so the fuzzer has no coverage from inside it; the quick path and our own checks are.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzQuiet.h"
#include "engine/render/Image.h"
#include "engine/render/PngFastDecoder.h"

namespace {

constexpr size_t kSignatureSize = 8;
constexpr size_t kChunkOverhead = 12;  // length, type, CRC

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Rewrites the CRC of every whole chunk.
void MendCrcs(std::vector<uint8_t>* png) {
    size_t pos = kSignatureSize;
    while (png->size() - pos >= kChunkOverhead) {
        uint8_t* chunk = png->data() + pos;
        const uint32_t length = ReadU32(chunk);
        if (length > png->size() - pos - kChunkOverhead) return;
        const uint32_t crc = static_cast<uint32_t>(crc32(0, chunk + 4, length + 4));
        for (int i = 0; i < 4; ++i) chunk[8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        pos += kChunkOverhead + length;
    }
}

void Compare(const uint8_t* data, size_t size) {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> fast;
    const bool taken = eng::DecodePngFast(data, size, eng::Image::kMaxSide, &width, &height, &fast);
    eng::Image image;
    const bool decoded = image.initWithPngDataByLibpng(data, size, "fuzz.png");
    if (taken &&
        (!decoded || image.getWidth() != width || image.getHeight() != height || image.getPixels() != fast)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    Compare(data, size);
    if (size >= kSignatureSize) {
        std::vector<uint8_t> mended(data, data + size);
        MendCrcs(&mended);
        Compare(mended.data(), mended.size());
    }
    return 0;
}
