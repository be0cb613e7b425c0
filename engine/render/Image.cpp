// Image: PNG decoding (the quick path for the common forms, libpng for the rest), encoding through libpng,
// and the row and alpha helpers.
#include "engine/render/Image.h"

#include <png.h>

#include <cstring>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/PngFastDecoder.h"

namespace eng {

namespace {

// Larger pictures are refused: no texture of the game is near this, and it bounds what a bad file asks.
constexpr png_uint_32 kMaxSide = 8192;

}  // namespace

bool Image::initWithPngData(const uint8_t* data, size_t size, const std::string& what) {
    {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
        if (DecodePngFast(data, size, kMaxSide, &width, &height, &pixels)) {
            return initWithRgba(width, height, std::move(pixels), true);
        }
        // A declined picture's buffer goes before libpng makes its own.
    }
    return initWithPngDataByLibpng(data, size, what);
}

bool Image::initWithPngDataByLibpng(const uint8_t* data, size_t size, const std::string& what) {
    mPixels.clear();
    mWidth = mHeight = 0;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!data || size == 0 || !png_image_begin_read_from_memory(&image, data, size)) {
        LogError("Image: '%s' is not a readable PNG (%s)", what.c_str(),
                 data && size ? image.message : "no data");
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        LogError("Image: '%s' has a bad size %u x %u", what.c_str(), image.width, image.height);
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        LogError("Image: '%s' is corrupt (%s)", what.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    premultiply(&pixels);
    return initWithRgba(static_cast<int>(image.width), static_cast<int>(image.height), std::move(pixels),
                        true);
}

bool Image::initWithRgba(int width, int height, std::vector<uint8_t> rgba, bool premultiplied) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        LogError("Image: %d x %d pixels do not match %zu bytes", width, height, rgba.size());
        return false;
    }
    mWidth = width;
    mHeight = height;
    mPremultiplied = premultiplied;
    mPixels = std::move(rgba);
    return true;
}

bool Image::encodePng(std::vector<uint8_t>* out) const {
    if (isEmpty()) return false;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(mWidth);
    image.height = static_cast<png_uint_32>(mHeight);
    image.format = PNG_FORMAT_RGBA;
    // PNG keeps straight alpha.
    std::vector<uint8_t> straight;
    const uint8_t* pixels = mPixels.data();
    if (mPremultiplied) {
        straight = mPixels;
        unpremultiply(&straight);
        pixels = straight.data();
    }
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) {
        LogError("Image: PNG encoding failed (%s)", image.message);
        return false;
    }
    out->resize(size);
    if (!png_image_write_to_memory(&image, out->data(), &size, 0, pixels, 0, nullptr)) {
        LogError("Image: PNG encoding failed (%s)", image.message);
        return false;
    }
    out->resize(size);
    return true;
}

bool Image::saveToPng(const std::string& path) const {
    std::vector<uint8_t> bytes;
    if (!encodePng(&bytes)) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        LogError("Image: cannot write '%s'", path.c_str());
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fclose(file) == 0 && written;
    if (!written) LogError("Image: writing '%s' failed", path.c_str());
    return written;
}

void Image::flipRows(std::vector<uint8_t>* rgba, int width, int height) {
    size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> row(stride);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = rgba->data() + stride * top;
        uint8_t* b = rgba->data() + stride * bottom;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

void Image::premultiply(std::vector<uint8_t>* rgba) {
    PremultiplyRgba(rgba->data(), rgba->size() / 4);
}

void Image::unpremultiply(std::vector<uint8_t>* rgba) {
    constexpr unsigned kMax = 255;
    for (size_t i = 0; i + 3 < rgba->size(); i += 4) {
        unsigned alpha = (*rgba)[i + 3];
        if (alpha == kMax || alpha == 0) continue;
        for (size_t c = 0; c < 3; ++c) {
            unsigned value = ((*rgba)[i + c] * kMax + alpha / 2) / alpha;
            (*rgba)[i + c] = static_cast<uint8_t>(value > kMax ? kMax : value);
        }
    }
}

}  // namespace eng
