// Arbitrary text as a bitmap-font description (.fnt): refused or read, never a crash or a glyph table
// sized by a number in the file.
#include <cstdint>
#include <string>

#include "FuzzQuiet.h"
#include "engine/render/LabelBMFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    eng::BMFontConfiguration configuration;
    configuration.initWithText(std::string(reinterpret_cast<const char*>(data), size), "fuzz/font.fnt");
    return 0;
}
