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

// Longest chunk libpng takes (and most it may allocate for one): the chunks kept (palette, transparency,
// gamma) are tiny and every other ancillary chunk is skipped unread, so this leaves room for large
// metadata while a claim of gigabytes is refused before anything is allocated for it.
constexpr png_alloc_size_t kMaxChunkAllocation = 1024 * 1024;
// Ancillary chunks libpng may store; none is kept, so this only bounds a mistake.
constexpr png_uint_32 kMaxCachedChunks = 16;
constexpr size_t kSignatureSize = 8;
constexpr size_t kChunkOverhead = 12;  // length, type, CRC
constexpr unsigned kRgbaChannels = 4;
constexpr unsigned kBitsPerByte = 8;
// Ancillary chunks that change no pixel of an RGBA8 picture; skipped unread rather than stored.
constexpr png_byte kSkippedChunks[] =
    "bKGD\0cHRM\0eXIf\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0"
    "sCAL\0sPLT\0sTER\0tEXt\0tIME\0zTXt\0";
constexpr int kSkippedChunkCount = static_cast<int>(sizeof(kSkippedChunks) / 5);
constexpr size_t kChunkNameSize = 4;

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Bytes of all IDAT chunks that lie whole inside the data.
size_t CountIdatBytes(const uint8_t* data, size_t size) {
    size_t total = 0;
    size_t pos = kSignatureSize;
    while (size - pos >= kChunkOverhead) {
        const uint32_t length = ReadU32(data + pos);
        if (length > size - pos - kChunkOverhead) break;
        if (std::memcmp(data + pos + 4, "IDAT", kChunkNameSize) == 0) total += length;
        pos += kChunkOverhead + length;
    }
    return total;
}

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
    std::string message;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->pos) png_error(png, "read beyond end of data");
    std::memcpy(out, source->data + source->pos, length);
    source->pos += length;
}

void OnError(png_structp png, png_const_charp message) {
    static_cast<PngSource*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// The setjmp frames hold nothing with a destructor, so libpng's longjmp skips no clean-up.
bool ReadHeader(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
    png_set_chunk_malloc_max(png, kMaxChunkAllocation);
    png_set_chunk_cache_max(png, kMaxCachedChunks);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
    png_read_info(png, info);
    return true;
}

// Sets the transforms to straight-alpha RGBA8; false when the header asks for more rows or bytes than
// the checks allow.
bool SetRgbaTransforms(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    const png_byte colour = png_get_color_type(png, info);
    png_set_expand(png);
    if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
    if ((colour & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if ((colour & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == static_cast<size_t>(png_get_image_width(png, info)) * kRgbaChannels;
}

bool ReadRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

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
    if (!data || size < kSignatureSize || png_sig_cmp(data, 0, kSignatureSize) != 0) {
        LogError("Image: '%s' is not a readable PNG (%s)", what.c_str(),
                 data && size ? "no PNG signature" : "no data");
        return false;
    }
    PngSource source{data, size, 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    struct Release {
        png_structp* png;
        png_infop* info;
        ~Release() { png_destroy_read_struct(png, info, nullptr); }
    } release{&png, &info};
    if (!info) {
        LogError("Image: '%s': libpng could not start", what.c_str());
        return false;
    }
    png_set_read_fn(png, &source, ReadFromMemory);
    if (!ReadHeader(png, info)) {
        LogError("Image: '%s' is not a readable PNG (%s)", what.c_str(), source.message.c_str());
        return false;
    }
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Deflate packs at most about 1032 bytes into one, so data too short for the declared rows is refused
    // before their buffer is made.
    const size_t bitsPerPixel =
        static_cast<size_t>(png_get_bit_depth(png, info)) * png_get_channels(png, info);
    const size_t rawSize = ((width * bitsPerPixel + kBitsPerByte - 1) / kBitsPerByte + 1) * height;
    if (CountIdatBytes(data, size) < rawSize / kPngMaxInflateRatio) {
        LogError("Image: '%s' is corrupt (%u x %u pixels cannot fit in its data)", what.c_str(), width,
                 height);
        return false;
    }
    if (!SetRgbaTransforms(png, info)) {
        LogError("Image: '%s' is corrupt (%s)", what.c_str(),
                 source.message.empty() ? "unexpected row size" : source.message.c_str());
        return false;
    }
    const size_t stride = static_cast<size_t>(width) * kRgbaChannels;
    std::vector<uint8_t> pixels(stride * height);
    std::vector<png_bytep> rows(height);
    for (size_t y = 0; y < height; ++y) rows[y] = pixels.data() + y * stride;
    if (!ReadRows(png, rows.data())) {
        LogError("Image: '%s' is corrupt (%s)", what.c_str(), source.message.c_str());
        return false;
    }
    premultiply(&pixels);
    return initWithRgba(static_cast<int>(width), static_cast<int>(height), std::move(pixels), true);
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
