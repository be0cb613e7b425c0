// A picture in memory as RGBA8 rows, top row first: PNG decoding (alpha premultiplied on load, the
// engine's convention for every PNG) and PNG encoding for screenshots and tests. No GL here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Image {
public:
    // Longest side taken: what a GLES2 renderer can be counted on to hold, and 64 MiB of RGBA at most.
    static constexpr uint32_t kMaxSide = 4096;

    // Decodes PNG bytes; false (with a logged error naming `what`) on anything libpng rejects.
    bool initWithPngData(const uint8_t* data, size_t size, const std::string& what);
    // The same through libpng alone, skipping the quick path for the common forms (the tests and the
    // fuzzer compare the two).
    bool initWithPngDataByLibpng(const uint8_t* data, size_t size, const std::string& what);
    // Takes width x height RGBA8 pixels, top row first.
    bool initWithRgba(int width, int height, std::vector<uint8_t> rgba, bool premultiplied);

    // Writes the pixels as an RGBA PNG file (straight alpha); false with a logged error on failure.
    bool saveToPng(const std::string& path) const;
    // Encodes the pixels as PNG bytes.
    bool encodePng(std::vector<uint8_t>* out) const;

    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    bool isPremultiplied() const { return mPremultiplied; }
    bool isEmpty() const { return mPixels.empty(); }
    const std::vector<uint8_t>& getPixels() const { return mPixels; }
    // Pixel at column x, row y (0 = top), as RGBA.
    const uint8_t* pixelAt(int x, int y) const { return &mPixels[(static_cast<size_t>(y) * mWidth + x) * 4]; }

    // Reverses the row order in place (GL read-backs come bottom row first).
    static void flipRows(std::vector<uint8_t>* rgba, int width, int height);
    // Multiplies colour by alpha in place, rounding to nearest.
    static void premultiply(std::vector<uint8_t>* rgba);
    // Divides colour by alpha in place (transparent pixels keep their bytes).
    static void unpremultiply(std::vector<uint8_t>* rgba);

private:
    int mWidth = 0;
    int mHeight = 0;
    bool mPremultiplied = false;
    std::vector<uint8_t> mPixels;
};

}  // namespace eng
