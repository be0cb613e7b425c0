// The quick PNG path against libpng, byte for byte: every form it takes (each colour type, each row
// filter, odd and one-pixel sizes, split data), the forms it must leave to libpng, and corrupt files,
// which it must decline so that libpng's errors stay as they are.
#include "engine/render/PngFastDecoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/Image.h"
#include "support/TestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds PNG files in memory and compares the quick decoder with libpng on them. Rows are
// filtered, deflated and wrapped in chunks with right lengths and CRCs, so a test can change one
// thing and leave the rest valid. Files the quick path takes must give the same size and pixels as
// libpng; those outside its range, or damaged, must make it return false. The last test stands
// apart and checks the premultiplying of colours by alpha against plain integer arithmetic.
constexpr uint32_t kMaxSide = eng::Image::kMaxSide;

// PNG stores its numbers with the highest byte first, whatever the machine's own order.
void PutU32(Bytes* out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the body alone, while the CRC covers the type and the body but not the length.
// The type must have at least four characters; four are copied.
void PutChunk(Bytes* out, const char* type, const Bytes& body) {
    PutU32(out, static_cast<uint32_t>(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out->insert(out->end(), typed.begin(), typed.end());
    PutU32(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// The order of the comparisons settles ties as PNG demands: left, then above, then upper left.
// With a = 6, b = 12, c = 10, p is 8 and the distances are 2, 4 and 2, so the left value 6 wins
// over 10.
uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Filters `rows` (unfiltered, `rowBytes` each) with filter (firstFilter + y) % 5 on row y.
Bytes FilterRows(const Bytes& rows, size_t rowBytes, size_t bpp, int firstFilter) {
    Bytes out;
    const size_t height = rows.size() / rowBytes;
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* row = rows.data() + y * rowBytes;
        const uint8_t* prev = y ? row - rowBytes : nullptr;
        // Starting at 3, rows get filters 3, 4, 0, 1, 2 and so on, so five rows meet all of them.
        const int filter = (firstFilter + static_cast<int>(y)) % 5;
        out.push_back(static_cast<uint8_t>(filter));
        for (size_t i = 0; i < rowBytes; ++i) {
            // Neighbours are taken from the unfiltered rows, which is what a decoder has rebuilt
            // by then. Those outside the picture count as 0.
            const int a = i >= bpp ? row[i - bpp] : 0;
            const int b = prev ? prev[i] : 0;
            const int c = prev && i >= bpp ? prev[i - bpp] : 0;
            // The position in this array is the PNG filter number. The average is worked out in
            // int, as the sum of two bytes can reach 510.
            const int predictor[] = {0, a, b, (a + b) / 2, Paeth(a, b, c)};
            // The difference wraps at 256: 5 less a prediction of 10 is stored as 251, and adding
            // 10 back gives 5 again.
            out.push_back(static_cast<uint8_t>(row[i] - predictor[filter]));
        }
    }
    return out;
}

// Makes a zlib stream whose window is 2 to the power windowBits: 15 gives 32 KiB and 9 gives 512
// bytes. The stream's header tells the decoder which.
Bytes Deflate(const Bytes& raw, int windowBits = 15) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so one deflate call with Z_FINISH completes the stream; the buffer
    // is then cut to what was written.
    Bytes out(deflateBound(&stream, static_cast<uLong>(raw.size())));
    stream.next_in = const_cast<uint8_t*>(raw.data());
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A PNG made chunk by chunk, so that each test can put in what it needs.
struct Png {
    uint32_t width = 1, height = 1;
    uint8_t depth = 8, colour = 6, interlace = 0;
    Bytes pixels;  // unfiltered rows
    int firstFilter = 0;
    int windowBits = 15;
    Bytes before;   // chunks between IHDR and IDAT
    Bytes between;  // chunks between two halves of the image data
    Bytes after;    // chunks between the image data and IEND
    int idatParts = 1;

    size_t Channels() const { return colour == 0 || colour == 3 ? 1 : colour == 4 ? 2 : colour == 2 ? 3 : 4; }

    // Counts one byte per channel, so it suits 8-bit pictures only. Tests of other depths hand
    // their own rows to Encode.
    Bytes Raw() const { return FilterRows(pixels, width * Channels(), Channels(), firstFilter); }

    // The rows are taken as given and not checked against width, height or depth, which lets tests
    // make files whose data disagrees with the header.
    Bytes Encode(const Bytes& raw) const {
        Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        Bytes header;
        PutU32(&header, width);
        PutU32(&header, height);
        // The two fixed zeros are the compression and filter methods, the only values PNG defines
        // for them.
        header.insert(header.end(), {depth, colour, 0, 0, interlace});
        PutChunk(&out, "IHDR", header);
        out.insert(out.end(), before.begin(), before.end());
        const Bytes data = Deflate(raw, windowBits);
        // Parts of the data: the first part is empty when there are several, to check empty chunks too.
        const size_t part =
            idatParts > 1 ? data.size() / static_cast<size_t>(idatParts - 1) + 1 : data.size();
        size_t pos = 0;
        for (int i = 0; i < idatParts; ++i) {
            // With 4 parts and 100 bytes, part is 34 and the chunks hold 0, 34, 34 and 32 bytes.
            // The min keeps the last one from running past the end.
            const size_t length = idatParts > 1 && i == 0 ? 0 : std::min(part, data.size() - pos);
            PutChunk(&out, "IDAT", Bytes(data.begin() + pos, data.begin() + pos + length));
            pos += length;
            // With several parts this lands right after the empty first chunk, so image data still
            // follows it.
            if (i == 0) out.insert(out.end(), between.begin(), between.end());
        }
        out.insert(out.end(), after.begin(), after.end());
        PutChunk(&out, "IEND", {});
        return out;
    }
    Bytes Encode() const { return Encode(Raw()); }
};

Bytes Noise(size_t count, uint32_t seed) {
    Bytes out(count);
    for (uint8_t& b : out) {
        // Unsigned arithmetic wraps by definition, so a seed gives the same bytes on every
        // machine. The higher bits are used because the low bits of such a generator repeat soon.
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return out;
}

Bytes Chunk(const char* type, const Bytes& body) {
    Bytes out;
    PutChunk(&out, type, body);
    return out;
}

struct Decoded {
    bool ok = false;
    int width = 0, height = 0;
    Bytes pixels;
};

Decoded Fast(const Bytes& png) {
    Decoded d;
    d.ok = eng::DecodePngFast(png.data(), png.size(), kMaxSide, &d.width, &d.height, &d.pixels);
    return d;
}

Decoded Libpng(const Bytes& png) {
    // Holds back the errors that libpng logs for the broken files some tests pass in.
    testing_support::LogCapture quiet;
    eng::Image image;
    Decoded d;
    d.ok = image.initWithPngDataByLibpng(png.data(), png.size(), "test.png");
    d.width = image.getWidth();
    d.height = image.getHeight();
    d.pixels = image.getPixels();
    return d;
}

// The quick path took the bytes and gave exactly libpng's picture.
void ExpectTakenAndSame(const Bytes& png) {
    const Decoded fast = Fast(png);
    const Decoded reference = Libpng(png);
    // Checked first, so a test file that is itself wrong shows up as such. A failed ASSERT leaves
    // this helper only, not the test that called it.
    ASSERT_TRUE(reference.ok);
    ASSERT_TRUE(fast.ok);
    EXPECT_EQ(fast.width, reference.width);
    EXPECT_EQ(fast.height, reference.height);
    EXPECT_EQ(fast.pixels, reference.pixels);
}

// Pixels for `colour` where some match the transparent key (value 7) and the palette (size 5) is indexed.
Bytes Pixels(uint8_t colour, size_t count, size_t channels, uint32_t seed) {
    Bytes pixels = Noise(count * channels, seed);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = pixels.data() + i * channels;
        // The palette used with these pixels has 5 entries, so indices must stay in 0 to 4.
        if (colour == 3) p[0] %= 5;
        // Every third pixel gets the key value in each channel, so both transparent and opaque
        // pixels occur.
        if ((colour == 0 || colour == 2) && i % 3 == 0) std::memset(p, 7, channels);
    }
    return pixels;
}

TEST(PngFastDecoderTest, EveryTakenFormMatchesLibpng) {
    struct Form {
        uint8_t colour;
        Bytes before;
    };
    // Five entries of three bytes each.
    const Bytes palette = Chunk("PLTE", {10, 20, 30, 200, 100, 0, 255, 255, 255, 0, 0, 0, 1, 2, 3});
    Bytes paletteAndAlpha = palette;
    const Bytes alpha = Chunk("tRNS", {0, 128, 255, 1});  // shorter than the palette: the rest opaque
    paletteAndAlpha.insert(paletteAndAlpha.end(), alpha.begin(), alpha.end());
    const Form forms[] = {
        {0, {}},      {0, Chunk("tRNS", {0, 7})}, {2, {}}, {2, Chunk("tRNS", {0, 7, 0, 7, 0, 7})},
        {3, palette}, {3, paletteAndAlpha},       {4, {}}, {6, Chunk("sRGB", {0})},
    };
    // A width of 1 has no left neighbour, a height of 1 no row above, and 33 leaves one pixel over
    // after steps of 8, 16 or 32.
    const std::pair<uint32_t, uint32_t> sizes[] = {{1, 1}, {1, 6}, {3, 5}, {7, 5}, {33, 7}};
    // A new seed for each picture: 8 forms, 5 sizes and 5 filters make 200.
    uint32_t seed = 1;
    for (const Form& form : forms) {
        for (auto [width, height] : sizes) {
            // Each filter comes first once, so each also meets the top row, where everything above
            // counts as 0.
            for (int firstFilter = 0; firstFilter < 5; ++firstFilter) {
                SCOPED_TRACE("colour " + std::to_string(form.colour) + " size " + std::to_string(width) +
                             "x" + std::to_string(height) + " first filter " + std::to_string(firstFilter));
                Png png;
                png.colour = form.colour;
                png.width = width;
                png.height = height;
                png.before = form.before;
                png.firstFilter = firstFilter;
                png.pixels = Pixels(form.colour, width * height, png.Channels(), seed++);
                ExpectTakenAndSame(png.Encode());
            }
        }
    }
}

TEST(PngFastDecoderTest, SplitDataHarmlessChunksAndSmallWindowsMatchLibpng) {
    Png base;
    base.width = 9;
    base.height = 4;
    base.pixels = Noise(9 * 4 * 4, 99);
    for (uint8_t& b : base.pixels) b &= 0xf0;  // some repeats, so the stream has back-references

    Png split = base;
    split.idatParts = 4;
    Png text = base;
    text.before = Chunk("tEXt", {'T', 'i', 't', 'l', 'e', 0, 'x'});
    Bytes phys = Chunk("pHYs", {0, 0, 11, 19, 0, 0, 11, 19, 1});
    text.before.insert(text.before.end(), phys.begin(), phys.end());
    text.after = Chunk("tIME", {7, 234, 12, 28, 10, 0, 0});
    Png window = base;
    // A row is 1 filter byte and 36 pixel bytes, so four rows come to 148.
    window.windowBits = 9;  // 512 bytes: the whole image fits
    for (const Png* png : {&split, &text, &window}) ExpectTakenAndSame(png->Encode());
}

TEST(PngFastDecoderTest, OtherFormsAreLeftToLibpng) {
    Png rgba;
    rgba.width = 5;
    rgba.height = 3;
    rgba.pixels = Noise(5 * 3 * 4, 5);
    auto with = [&](const Bytes& before) {
        Png png = rgba;
        png.before = before;
        return png.Encode();
    };
    Png deep = rgba;
    deep.depth = 16;
    // Four channels of two bytes make 8 bytes a pixel, which the rows are filtered with below
    // instead of the usual 4.
    deep.pixels = Noise(5 * 3 * 8, 6);
    Png laced = rgba;
    // Encoded below with no rows at all, so libpng may refuse it too; the comparison allows for
    // that.
    laced.interlace = 1;
    Png smallWindow = rgba;
    smallWindow.width = 64;
    smallWindow.height = 4;
    smallWindow.pixels = Noise(64 * 4 * 4, 7);
    smallWindow.windowBits = 9;  // 1 KiB of image data does not fit in 512 bytes
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"16-bit", deep.Encode(FilterRows(deep.pixels, 5 * 8, 8, 0))},
        {"interlaced", laced.Encode(Bytes())},
        {"gAMA", with(Chunk("gAMA", {0, 1, 0x86, 0xa0}))},
        {"cHRM", with(Chunk("cHRM", Bytes(32, 1)))},
        {"sBIT", with(Chunk("sBIT", {5, 6, 5, 8}))},
        {"iCCP", with(Chunk("iCCP", {'x', 0, 0, 0x78, 0x9c, 3, 0, 0, 0, 0, 1}))},
        {"unknown ancillary", with(Chunk("zzZz", {1, 2, 3}))},
        {"small window", smallWindow.Encode()},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Fast(bytes).ok);
        // The picture is then libpng's, whatever it makes of the bytes.
        testing_support::LogCapture quiet;
        eng::Image image;
        const Decoded reference = Libpng(bytes);
        // Compared with libpng's own answer rather than with true, since some of these files need
        // not be valid.
        EXPECT_EQ(image.initWithPngData(bytes.data(), bytes.size(), "test.png"), reference.ok);
        EXPECT_EQ(image.getPixels(), reference.pixels);
    }
    // A palette of 4-bit indices.
    Png nibbles;
    nibbles.colour = 3;
    nibbles.depth = 4;
    nibbles.width = 2;
    nibbles.before = Chunk("PLTE", {1, 2, 3, 4, 5, 6});
    // One row: filter byte 0, then the indices 1 and 0 packed into a single byte.
    EXPECT_FALSE(Fast(nibbles.Encode(Bytes{0, 0x10})).ok);
}

TEST(PngFastDecoderTest, CorruptFilesAreDeclined) {
    Png base;
    base.colour = 3;
    base.width = 6;
    base.height = 3;
    base.before = Chunk("PLTE", {1, 2, 3, 4, 5, 6});
    // Index 1 is the last entry of the two-colour palette, so one higher is already out of range.
    base.pixels = Bytes(18, 1);
    const Bytes good = base.Encode();
    // If the undamaged file were declined, the refusals below would prove nothing.
    ASSERT_TRUE(Fast(good).ok);
    // Each row is 7 bytes, so r[7] is the second row's filter byte and r[8] its first pixel. That
    // row uses filter 1, and with nothing to its left the pixel is stored as it is, so writing 2
    // gives index 2.
    const Bytes raw = base.Raw();
    // Where IHDR's and the first IDAT's CRCs sit, and the Adler-32 at the end of the image data.
    const size_t headerCrc = 8 + 8 + 13;
    // IEND has no body: 4 bytes each for length, type and CRC.
    const size_t iend = good.size() - 12;
    // Four bytes back over the CRC of the image data chunk, and one more to reach the last byte of
    // its body.
    const size_t adler = iend - 4 - 1;

    auto flipped = [&](size_t at) {
        Bytes b = good;
        b[at] ^= 0x01;
        return b;
    };
    // The change is made before encoding, so checksums are worked out afresh and fit the altered
    // content. Only the intended fault remains, unlike with flipped.
    auto edit = [&](auto change) {
        Png png = base;
        Bytes r = raw;
        change(png, r);
        return png.Encode(r);
    };
    Bytes trailing = good;
    trailing.push_back(0);
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"header CRC", flipped(headerCrc)},
        {"IEND CRC", flipped(good.size() - 1)},
        {"Adler-32", flipped(adler)},
        {"truncated", Bytes(good.begin(), good.end() - 20)},
        {"no IEND", Bytes(good.begin(), good.end() - 12)},
        {"trailing byte", trailing},
        {"bad signature", flipped(1)},
        {"short data", edit([](Png&, Bytes& r) { r.resize(r.size() - 7); })},
        {"long data", edit([](Png&, Bytes& r) { r.insert(r.end(), 7, 0); })},
        {"filter 5", edit([](Png&, Bytes& r) { r[7] = 5; })},
        {"index past palette", edit([](Png&, Bytes& r) { r[8] = 2; })},
        {"no palette", edit([](Png& p, Bytes&) { p.before.clear(); })},
        {"tRNS before PLTE", edit([](Png& p, Bytes&) {
             // The palette is set aside and put back behind the transparency chunk, which PNG
             // requires to come after it.
             Bytes l = p.before;
             p.before = Chunk("tRNS", {1});
             p.before.insert(p.before.end(), l.begin(), l.end());
         })},
        {"tRNS longer than palette", edit([](Png& p, Bytes&) {
             Bytes t = Chunk("tRNS", {1, 2, 3});
             p.before.insert(p.before.end(), t.begin(), t.end());
         })},
        {"chunk inside the data", edit([](Png& p, Bytes&) {
             // Three parts, so that the text chunk has image data on both sides of it.
             p.idatParts = 3;
             p.between = Chunk("tEXt", {'a', 0});
         })},
        {"unknown critical chunk", edit([](Png& p, Bytes&) {
             // A capital first letter marks a chunk as critical: a decoder that does not know it
             // must not go on. The zzZz chunk of the earlier test is only ancillary.
             Bytes c = Chunk("ZZZZ", {});
             p.after.insert(p.after.end(), c.begin(), c.end());
         })},
        {"zero width", edit([](Png& p, Bytes& r) {
             p.width = 0;
             r.clear();
         })},
        {"above the size limit", edit([](Png& p, Bytes& r) {
             // One past the limit in the header alone; no rows are built for such a height.
             p.height = kMaxSide + 1;
             r.clear();
         })},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Fast(bytes).ok);
    }
}

TEST(PngFastDecoderTest, CorpusFilesMatchLibpng) {
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testing_support::SourceDir() / "fuzz" /
                                                                 "corpus" / "PngImageFuzz")) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        // The two iterators pick the range constructor, as they cannot be turned into byte values.
        // The file is read unformatted, with no whitespace skipped.
        const Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        // Each file in this folder must be one that the quick path takes, so a file it declines
        // fails here.
        ExpectTakenAndSame(bytes);
        ++files;
    }
    // An empty folder would otherwise pass without having compared anything.
    EXPECT_GT(files, 0u);
}

TEST(PngFastDecoderTest, PremultiplyRoundsEveryPairToNearest) {
    // Every colour and alpha pair, with three pixels more so that the tail past the wide steps is met.
    Bytes straight;
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned c = 0; c < 256; ++c) {
            // For each alpha all three colour channels run through the 256 values in different
            // orders, so a mix-up of channels shows too.
            straight.insert(straight.end(), {uint8_t(c), uint8_t(255 - c), uint8_t(c ^ a), uint8_t(a)});
        }
    }
    straight.insert(straight.end(), {200, 100, 50, 100, 1, 254, 128, 254, 255, 0, 9, 1});
    Bytes rgba = straight;
    eng::Image::premultiply(&rgba);
    for (size_t i = 0; i < rgba.size(); ++i) {
        // Setting the low two bits of the index gives the alpha byte of the same pixel: 5 becomes
        // 7.
        const unsigned alpha = straight[i | 3];
        // Adding 127 before dividing rounds to nearest: 50 at alpha 100 is 5000 / 255 = 19.6, and
        // 5127 / 255 cut to a whole number is 20. Alpha itself stays unchanged.
        const unsigned expected = i % 4 == 3 ? alpha : (straight[i] * alpha + 127) / 255;
        // ASSERT stops at the first wrong byte, as there are 262156 of them to report on.
        ASSERT_EQ(rgba[i], expected) << "byte " << i;
    }
}

}  // namespace
