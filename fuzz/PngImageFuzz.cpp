// Arbitrary bytes as a PNG picture: a corrupt or hostile file must give an empty image, never a crash
// or an allocation the size of a lie in its header. The system libpng is not instrumented, so the
// fuzzer has no coverage from inside the decoder and mutates blindly past our own checks (the size
// limit, premultiplying); the sanitizers still watch every buffer of ours it touches.
#include <cstdint>

#include "FuzzQuiet.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    eng::Image image;
    image.initWithPngData(data, size, "fuzz.png");
    return 0;
}
