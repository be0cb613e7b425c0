// Arbitrary bytes as a PNG picture: a corrupt or hostile file must give an empty image, never a crash
// or an allocation the size of a lie in its header. Whatever the quick path for the common forms takes,
// libpng must take too, with the very same pixels. The system libpng is not instrumented, so the fuzzer
// has no coverage from inside it; the quick path and our own checks (the size limit, premultiplying) are.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzQuiet.h"
#include "engine/render/Image.h"
#include "engine/render/PngFastDecoder.h"

namespace {

// As the image loader's own limit.
constexpr uint32_t kMaxSide = 8192;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    int width = 0;
    int height = 0;
    std::vector<uint8_t> fast;
    const bool taken = eng::DecodePngFast(data, size, kMaxSide, &width, &height, &fast);
    eng::Image image;
    const bool decoded = image.initWithPngDataByLibpng(data, size, "fuzz.png");
    if (taken && (!decoded || image.getWidth() != width || image.getHeight() != height ||
                  image.getPixels() != fast)) {
        std::abort();
    }
    return 0;
}
