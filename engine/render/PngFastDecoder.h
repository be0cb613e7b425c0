// The quick PNG decoder for the forms the game's own files take: 8-bit, not interlaced, gray, gray+alpha,
// RGB, RGBA or palette (with or without tRNS), and no chunk that would change colours. It gives exactly
// the premultiplied RGBA8 pixels the libpng path gives, and declines everything else (without logging) so
// that libpng decides, with its own errors and messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Deflate expands at most about this much (a 258-byte match per code): a header promising more pixels
// than its data can hold is refused before the pixel buffer is made.
constexpr size_t kPngMaxInflateRatio = 1032;

// True with width, height and premultiplied RGBA8 rows (top row first) in `rgba` when the bytes are a
// well-formed PNG of a form this decoder takes and neither side is above `maxSide`; false (`rgba` left
// in any state) otherwise.
bool DecodePngFast(const uint8_t* data, size_t size, uint32_t maxSide, int* width, int* height,
                   std::vector<uint8_t>* rgba);

// Multiplies colour by alpha in `pixels` RGBA8 pixels, rounding to nearest.
void PremultiplyRgba(uint8_t* rgba, size_t pixels);

}  // namespace eng
