// The quick PNG path: a strict walk of the chunks (CRCs checked, order and contents as the format
// demands), the joined IDAT data inflated in one call (libdeflate, which checks the Adler-32) into the
// final pixel buffer, then the row filters undone and the rows widened to premultiplied RGBA8 in place.
// Anything unusual is declined rather than handled, so libpng keeps every error and corner case.
#include "engine/render/PngFastDecoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Length, type and CRC around each chunk's data.
constexpr size_t kChunkOverhead = 12;
// PNG lengths are 31-bit numbers.
constexpr uint32_t kMaxChunkLength = 0x7fffffffu;
constexpr uint32_t kHeaderLength = 13;
constexpr uint32_t kMaxPaletteEntries = 256;
// Longest tEXt taken here; libpng's own chunk limits vary by version, so longer ones go to it.
constexpr uint32_t kMaxTextLength = 64 * 1024;
// A tEXt keyword is 1 to 79 bytes, then a zero byte.
constexpr uint32_t kMaxKeywordLength = 79;
constexpr uint32_t kTimeLength = 7;
constexpr uint32_t kPhysLength = 9;
// The zlib header's window field for the full 32 KiB window; a smaller window is taken only when the
// whole image fits in it (zlib, inflating row by row, could refuse a distance libdeflate allows).
constexpr unsigned kFullWindowInfo = 7;
constexpr unsigned kWindowInfoBase = 8;
// libpng's ceiling for one IDAT chunk: the raw image plus deflate's worst overhead (6 bytes of zlib
// framing, 5 bytes per stored block of at most this many bytes).
constexpr size_t kIdatBlockRow = 32566;
constexpr size_t kIdatFraming = 6;
constexpr size_t kIdatBlockOverhead = 5;

constexpr uint32_t ChunkType(const char (&name)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 8 | static_cast<uint8_t>(name[3]);
}

constexpr uint32_t kIHDR = ChunkType("IHDR");
constexpr uint32_t kPLTE = ChunkType("PLTE");
constexpr uint32_t kTRNS = ChunkType("tRNS");
constexpr uint32_t kSRGB = ChunkType("sRGB");
constexpr uint32_t kIDAT = ChunkType("IDAT");
constexpr uint32_t kIEND = ChunkType("IEND");
constexpr uint32_t kTEXT = ChunkType("tEXt");
constexpr uint32_t kTIME = ChunkType("tIME");
constexpr uint32_t kPHYS = ChunkType("pHYs");

enum ColourType : uint8_t { kGray = 0, kRgb = 2, kPalette = 3, kGrayAlpha = 4, kRgba = 6 };

enum Filter : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// round(c * a / 255), exact for every byte pair without a division.
inline uint8_t Premultiplied(unsigned colour, unsigned alpha) {
    const unsigned v = colour * alpha + 127;
    return static_cast<uint8_t>((v + (v >> 8) + 1) >> 8);
}

inline void Store(uint8_t* out, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

inline uint8_t PaethPredictor(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Undoes one row's filter from `in` to `out`, which is `in` itself or lies before it (rows are packed
// as they are undone, so each byte is read before anything lands on it). `prev` is the row above,
// already undone, or null for the first row. False for an unknown filter.
template <size_t Bpp>
bool UnfilterRow(uint8_t filter, const uint8_t* in, uint8_t* out, const uint8_t* prev, size_t length) {
    switch (filter) {
        case kNone:
            if (out != in) std::memmove(out, in, length);
            return true;
        case kSub:
            for (size_t i = 0; i < Bpp && i < length; ++i) out[i] = in[i];
            for (size_t i = Bpp; i < length; ++i) out[i] = static_cast<uint8_t>(in[i] + out[i - Bpp]);
            return true;
        case kUp:
            if (!prev) return UnfilterRow<Bpp>(kNone, in, out, prev, length);
            for (size_t i = 0; i < length; ++i) out[i] = static_cast<uint8_t>(in[i] + prev[i]);
            return true;
        case kAverage:
            if (!prev) {
                for (size_t i = 0; i < Bpp && i < length; ++i) out[i] = in[i];
                for (size_t i = Bpp; i < length; ++i)
                    out[i] = static_cast<uint8_t>(in[i] + (out[i - Bpp] >> 1));
                return true;
            }
            for (size_t i = 0; i < Bpp && i < length; ++i)
                out[i] = static_cast<uint8_t>(in[i] + (prev[i] >> 1));
            for (size_t i = Bpp; i < length; ++i) {
                out[i] = static_cast<uint8_t>(in[i] + ((out[i - Bpp] + prev[i]) >> 1));
            }
            return true;
        case kPaeth:
            // With no row above, the predictor is always the left neighbour.
            if (!prev) return UnfilterRow<Bpp>(kSub, in, out, prev, length);
            for (size_t i = 0; i < Bpp && i < length; ++i) out[i] = static_cast<uint8_t>(in[i] + prev[i]);
            for (size_t i = Bpp; i < length; ++i) {
                out[i] = static_cast<uint8_t>(in[i] + PaethPredictor(out[i - Bpp], prev[i], prev[i - Bpp]));
            }
            return true;
        default:
            return false;
    }
}

#if defined(__SSE2__)
// Four bytes per pixel, the common case, a pixel (or for Up sixteen bytes) at a time. Each step loads
// before it stores, so `out` may trail `in` as in the byte loops.
inline __m128i LoadPixel(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, sizeof(v));
    return _mm_cvtsi32_si128(v);
}

inline void StorePixel(uint8_t* p, __m128i v) {
    const int32_t bytes = _mm_cvtsi128_si32(v);
    std::memcpy(p, &bytes, sizeof(bytes));
}

template <>
bool UnfilterRow<4>(uint8_t filter, const uint8_t* in, uint8_t* out, const uint8_t* prev, size_t length) {
    constexpr size_t kBlock = 16;
    const __m128i zero = _mm_setzero_si128();
    switch (filter) {
        case kNone:
            if (out != in) std::memmove(out, in, length);
            return true;
        case kSub: {
            __m128i a = zero;
            for (size_t i = 0; i < length; i += 4) {
                a = _mm_add_epi8(LoadPixel(in + i), a);
                StorePixel(out + i, a);
            }
            return true;
        }
        case kUp: {
            if (!prev) return UnfilterRow<4>(kNone, in, out, prev, length);
            size_t i = 0;
            for (; i + kBlock <= length; i += kBlock) {
                const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi8(x, b));
            }
            for (; i < length; ++i) out[i] = static_cast<uint8_t>(in[i] + prev[i]);
            return true;
        }
        case kAverage: {
            const __m128i one = _mm_set1_epi8(1);
            __m128i a = zero;
            for (size_t i = 0; i < length; i += 4) {
                const __m128i b = prev ? LoadPixel(prev + i) : zero;
                // avg_epu8 rounds up; the filter rounds down.
                const __m128i floor =
                    _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
                a = _mm_add_epi8(LoadPixel(in + i), floor);
                StorePixel(out + i, a);
            }
            return true;
        }
        case kPaeth: {
            if (!prev) return UnfilterRow<4>(kSub, in, out, prev, length);
            // In 16-bit lanes: a left, b above, c above left.
            __m128i a = zero;
            __m128i c = zero;
            for (size_t i = 0; i < length; i += 4) {
                const __m128i b = _mm_unpacklo_epi8(LoadPixel(prev + i), zero);
                const __m128i bc = _mm_sub_epi16(b, c);
                const __m128i ac = _mm_sub_epi16(a, c);
                const __m128i abc = _mm_add_epi16(bc, ac);
                const __m128i pa = _mm_max_epi16(bc, _mm_sub_epi16(zero, bc));
                const __m128i pb = _mm_max_epi16(ac, _mm_sub_epi16(zero, ac));
                const __m128i pc = _mm_max_epi16(abc, _mm_sub_epi16(zero, abc));
                const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
                const __m128i takeC = _mm_cmpgt_epi16(pb, pc);
                const __m128i bOrC = _mm_or_si128(_mm_andnot_si128(takeC, b), _mm_and_si128(takeC, c));
                const __m128i predictor = _mm_or_si128(_mm_andnot_si128(notA, a), _mm_and_si128(notA, bOrC));
                const __m128i x = _mm_add_epi8(LoadPixel(in + i), _mm_packus_epi16(predictor, predictor));
                StorePixel(out + i, x);
                a = _mm_unpacklo_epi8(x, zero);
                c = b;
            }
            return true;
        }
        default:
            return false;
    }
}
#endif

bool UnfilterRow(size_t bpp, uint8_t filter, const uint8_t* in, uint8_t* out, const uint8_t* prev,
                 size_t length) {
    switch (bpp) {
        case 1:
            return UnfilterRow<1>(filter, in, out, prev, length);
        case 2:
            return UnfilterRow<2>(filter, in, out, prev, length);
        case 3:
            return UnfilterRow<3>(filter, in, out, prev, length);
        default:
            return UnfilterRow<4>(filter, in, out, prev, length);
    }
}

struct Header {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t colour = 0;
    size_t channels = 0;
};

// What the chunks said, gathered by ReadChunks.
struct Chunks {
    Header header;
    uint32_t paletteCount = 0;
    uint8_t palette[kMaxPaletteEntries][4] = {};  // straight RGBA
    bool haveTransparent = false;
    uint8_t transparent[3] = {};  // the gray or RGB value shown transparent
    std::vector<std::pair<const uint8_t*, size_t>> idat;
    size_t idatSize = 0;
};

bool ReadHeader(const uint8_t* body, uint32_t maxSide, Header* header) {
    header->width = ReadU32(body);
    header->height = ReadU32(body + 4);
    const uint8_t depth = body[8];
    header->colour = body[9];
    if (header->width == 0 || header->height == 0 || header->width > maxSide || header->height > maxSide)
        return false;
    if (depth != 8 || body[10] != 0 || body[11] != 0 || body[12] != 0) return false;
    switch (header->colour) {
        case kGray:
        case kPalette:
            header->channels = 1;
            return true;
        case kGrayAlpha:
            header->channels = 2;
            return true;
        case kRgb:
            header->channels = 3;
            return true;
        case kRgba:
            header->channels = 4;
            return true;
        default:
            return false;
    }
}

bool ReadTransparency(const uint8_t* body, uint32_t length, Chunks* chunks) {
    switch (chunks->header.colour) {
        case kPalette:
            if (chunks->paletteCount == 0 || length == 0 || length > chunks->paletteCount) return false;
            for (uint32_t i = 0; i < length; ++i) chunks->palette[i][3] = body[i];
            return true;
        case kGray:
        case kRgb: {
            const uint32_t samples = chunks->header.colour == kGray ? 1 : 3;
            if (length != samples * 2) return false;
            for (uint32_t i = 0; i < samples; ++i) {
                // A value beyond 8 bits matches no pixel; libpng's handling of it is its own.
                if (body[i * 2] != 0) return false;
                chunks->transparent[i] = body[i * 2 + 1];
            }
            chunks->haveTransparent = true;
            return true;
        }
        default:
            return false;
    }
}

// Walks every chunk to IEND, which must end the bytes. False on anything this path does not take.
bool ReadChunks(const uint8_t* data, size_t size, uint32_t maxSide, Chunks* chunks) {
    if (size < sizeof(kSignature) || std::memcmp(data, kSignature, sizeof(kSignature)) != 0) return false;
    enum { kBeforeData, kInData, kAfterData } stage = kBeforeData;
    bool haveHeader = false, havePalette = false, haveTransparency = false, haveSrgb = false;
    bool haveTime = false, havePhys = false;
    size_t idatLimit = 0;
    size_t pos = sizeof(kSignature);
    for (;;) {
        if (size - pos < kChunkOverhead) return false;
        const uint8_t* chunk = data + pos;
        const uint32_t length = ReadU32(chunk);
        if (length > kMaxChunkLength || length > size - pos - kChunkOverhead) return false;
        const uint32_t type = ReadU32(chunk + 4);
        const uint8_t* body = chunk + 8;
        if (ReadU32(body + length) != libdeflate_crc32(0, chunk + 4, length + 4)) return false;
        pos += kChunkOverhead + length;
        if (!haveHeader && type != kIHDR) return false;
        if (stage == kInData && type != kIDAT) stage = kAfterData;
        switch (type) {
            case kIHDR: {
                if (haveHeader || length != kHeaderLength || !ReadHeader(body, maxSide, &chunks->header))
                    return false;
                haveHeader = true;
                const Header& h = chunks->header;
                const size_t rowFactor = h.width * h.channels + 1;
                idatLimit = h.height * rowFactor;
                idatLimit +=
                    kIdatFraming + kIdatBlockOverhead * (idatLimit / std::min(rowFactor, kIdatBlockRow) + 1);
                idatLimit = std::min<size_t>(idatLimit, kMaxChunkLength);
                break;
            }
            case kPLTE:
                if (chunks->header.colour != kPalette || havePalette || stage != kBeforeData || length == 0 ||
                    length % 3 != 0 || length / 3 > kMaxPaletteEntries)
                    return false;
                havePalette = true;
                chunks->paletteCount = length / 3;
                for (uint32_t i = 0; i < chunks->paletteCount; ++i) {
                    Store(chunks->palette[i], body[i * 3], body[i * 3 + 1], body[i * 3 + 2], 255);
                }
                break;
            case kTRNS:
                if (haveTransparency || stage != kBeforeData || !ReadTransparency(body, length, chunks))
                    return false;
                haveTransparency = true;
                break;
            case kSRGB:
                // Rendering intent 0-3; sRGB is what the decoder assumes anyway, so no colour changes.
                if (haveSrgb || havePalette || stage != kBeforeData || length != 1 || body[0] > 3)
                    return false;
                haveSrgb = true;
                break;
            case kIDAT:
                if (stage == kAfterData || length > idatLimit) return false;
                if (chunks->header.colour == kPalette && !havePalette) return false;
                stage = kInData;
                if (length > 0) chunks->idat.emplace_back(body, length);
                chunks->idatSize += length;
                break;
            case kIEND:
                return length == 0 && stage != kBeforeData && pos == size;
            case kTEXT: {
                if (length > kMaxTextLength) return false;
                const auto* zero = static_cast<const uint8_t*>(
                    std::memchr(body, 0, std::min<size_t>(length, kMaxKeywordLength + 1)));
                if (!zero || zero == body) return false;
                break;
            }
            case kTIME:
                if (haveTime || length != kTimeLength) return false;
                haveTime = true;
                break;
            case kPHYS:
                if (havePhys || stage != kBeforeData || length != kPhysLength) return false;
                havePhys = true;
                break;
            default:
                return false;
        }
    }
}

using DecompressorPtr = std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)>;

// Inflates the joined IDAT data into exactly `rawSize` bytes at `out`; false on anything but a clean
// zlib stream of that size that uses all the data.
bool Inflate(const Chunks& chunks, uint8_t* out, size_t rawSize) {
    std::vector<uint8_t> joined;
    const uint8_t* in = chunks.idat.empty() ? nullptr : chunks.idat.front().first;
    if (chunks.idat.size() > 1) {
        joined.reserve(chunks.idatSize);
        for (const auto& [part, length] : chunks.idat) joined.insert(joined.end(), part, part + length);
        in = joined.data();
    }
    if (chunks.idatSize < 2) return false;
    const unsigned windowInfo = in[0] >> 4;
    if (windowInfo < kFullWindowInfo && rawSize > (size_t{1} << (windowInfo + kWindowInfoBase))) return false;
    DecompressorPtr decompressor(libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    if (!decompressor) return false;
    size_t used = 0;
    return libdeflate_zlib_decompress_ex(decompressor.get(), in, chunks.idatSize, out, rawSize, &used,
                                         nullptr) == LIBDEFLATE_SUCCESS &&
           used == chunks.idatSize;
}

// Widens one undone row of `chunks`' colour type to premultiplied RGBA. `out` lies at or before `in`
// and each pixel is read before its output is stored. False on a palette index the palette lacks.
bool WidenRow(const Chunks& chunks, const uint8_t* in, uint8_t* out, size_t width) {
    const uint8_t* t = chunks.transparent;
    switch (chunks.header.colour) {
        case kGray:
            for (size_t x = 0; x < width; ++x, out += 4) {
                const uint8_t g = in[x];
                if (chunks.haveTransparent && g == t[0]) {
                    Store(out, 0, 0, 0, 0);
                } else {
                    Store(out, g, g, g, 255);
                }
            }
            return true;
        case kGrayAlpha:
            for (size_t x = 0; x < width; ++x, out += 4) {
                const uint8_t g = in[x * 2];
                const uint8_t a = in[x * 2 + 1];
                const uint8_t p = Premultiplied(g, a);
                Store(out, p, p, p, a);
            }
            return true;
        case kRgb:
            for (size_t x = 0; x < width; ++x, out += 4) {
                const uint8_t r = in[x * 3], g = in[x * 3 + 1], b = in[x * 3 + 2];
                if (chunks.haveTransparent && r == t[0] && g == t[1] && b == t[2]) {
                    Store(out, 0, 0, 0, 0);
                } else {
                    Store(out, r, g, b, 255);
                }
            }
            return true;
        default:  // palette
            for (size_t x = 0; x < width; ++x, out += 4) {
                const uint8_t index = in[x];
                if (index >= chunks.paletteCount) return false;
                const uint8_t* entry = chunks.palette[index];
                const unsigned a = entry[3];
                Store(out, Premultiplied(entry[0], a), Premultiplied(entry[1], a), Premultiplied(entry[2], a),
                      entry[3]);
            }
            return true;
    }
}

}  // namespace

void PremultiplyRgba(uint8_t* rgba, size_t pixels) {
    size_t i = 0;
#if defined(__SSE2__)
    constexpr size_t kBlock = 4;  // pixels per step
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(127);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i colourBytes = _mm_set1_epi32(0x00ffffff);
    const __m128i allOnes = _mm_set1_epi8(-1);
    constexpr int kAllBytes = 0xffff;
    for (; i + kBlock <= pixels; i += kBlock) {
        uint8_t* p = rgba + i * 4;
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Opaque pixels keep their bytes; most pictures are mostly opaque.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, colourBytes), allOnes)) == kAllBytes) continue;
        __m128i halves[2] = {_mm_unpacklo_epi8(v, zero), _mm_unpackhi_epi8(v, zero)};
        for (__m128i& x : halves) {
            const __m128i alpha =
                _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
            const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, alpha), half);
            x = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), one), 8);
        }
        const __m128i colour = _mm_packus_epi16(halves[0], halves[1]);
        const __m128i out = _mm_or_si128(_mm_andnot_si128(alphaBytes, colour), _mm_and_si128(alphaBytes, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), out);
    }
#endif
    for (uint8_t* p = rgba + i * 4; i < pixels; ++i, p += 4) {
        const unsigned alpha = p[3];
        p[0] = Premultiplied(p[0], alpha);
        p[1] = Premultiplied(p[1], alpha);
        p[2] = Premultiplied(p[2], alpha);
    }
}

bool DecodePngFast(const uint8_t* data, size_t size, uint32_t maxSide, int* width, int* height,
                   std::vector<uint8_t>* rgba) {
    if (!data) return false;
    Chunks chunks;
    if (!ReadChunks(data, size, maxSide, &chunks)) return false;
    const size_t w = chunks.header.width;
    const size_t h = chunks.header.height;
    const size_t bpp = chunks.header.channels;
    const size_t rowLength = w * bpp;
    const size_t rawRow = rowLength + 1;
    const size_t rawSize = rawRow * h;
    const size_t stride = w * 4;
    const size_t outSize = stride * h;
    // RGBA rows shrink as their filter bytes go, so they are inflated at the start and packed forwards;
    // narrower rows grow, so they are inflated at the end and widened forwards.
    if (chunks.idatSize < rawSize / kPngMaxInflateRatio) return false;
    const size_t bufferSize = std::max(rawSize, outSize);
    const size_t rawOffset = bufferSize - rawSize;
    rgba->clear();
    rgba->resize(bufferSize);
    uint8_t* buffer = rgba->data();
    uint8_t* raw = buffer + rawOffset;
    if (!Inflate(chunks, raw, rawSize)) return false;

    if (bpp == 4) {
        for (size_t y = 0; y < h; ++y) {
            const uint8_t* in = raw + y * rawRow;
            uint8_t* out = buffer + y * stride;
            const uint8_t* prev = y > 0 ? out - stride : nullptr;
            if (!UnfilterRow<4>(in[0], in + 1, out, prev, rowLength)) return false;
            // The row above is done with once this one is undone.
            if (prev) PremultiplyRgba(out - stride, w);
        }
        PremultiplyRgba(buffer + (h - 1) * stride, w);
    } else {
        for (size_t y = 0; y < h; ++y) {
            uint8_t* row = raw + y * rawRow;
            const uint8_t* prev = y > 0 ? row - rawRow + 1 : nullptr;
            if (!UnfilterRow(bpp, row[0], row + 1, row + 1, prev, rowLength)) return false;
        }
        for (size_t y = 0; y < h; ++y) {
            if (!WidenRow(chunks, raw + y * rawRow + 1, buffer + y * stride, w)) return false;
        }
    }
    rgba->resize(outSize);
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

}  // namespace eng
