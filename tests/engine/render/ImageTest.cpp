// PNG decoding (premultiplied on load), encoding with straight alpha, rejection of bad bytes, the
// libpng path's forms, and hostile pictures held to their memory budget.
#include "engine/render/Image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <string>
#include <tuple>

#include "engine/base/Sanitizers.h"
#include "support/TestSupport.h"

#if defined(BRIVEL_ASAN)
// In every sanitizer runtime; GCC ships no header for them.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
// The free hook receives a pointer without a size, so OnFree asks this for the byte count to
// subtract.
extern "C" size_t __sanitizer_get_allocated_size(const volatile void*);
#endif

namespace {

using Bytes = std::vector<uint8_t>;

// PNG stores integers with the most significant byte first: 0x01020304 is appended as 01 02 03 04,
// the cast keeping the low eight bits of each shift.
void PutU32(Bytes* out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

// A chunk whose length field says `claimed` (the body's own size unless given).
Bytes Chunk(const char* type, const Bytes& body, int64_t claimed = -1) {
    Bytes out;
    // A negative `claimed` means the true size. Any other value changes the length field alone:
    // Chunk("zzZz", {}, 1 << 30) announces 1 GiB and carries no body.
    PutU32(&out, claimed < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(claimed));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    // The checksum covers the type and the body but not the length, so a false length still comes
    // with a CRC that matches the real bytes.
    PutU32(&out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
    return out;
}

Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Compressed(const Bytes& raw) {
    // `size` goes in as the buffer's capacity, the worst case for this input, and comes back as
    // the bytes written; the resize below cuts off the rest.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
    out.resize(size);
    return out;
}

Bytes Header(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour, uint8_t interlace = 0) {
    Bytes body;
    PutU32(&body, width);
    PutU32(&body, height);
    // The zeros are the compression and filter methods, the only ones PNG defines. Colour is 0 for
    // gray, 3 for palette and 6 for RGBA.
    body.insert(body.end(), {depth, colour, 0, 0, interlace});
    return Chunk("IHDR", body);
}

// Signature, IHDR, the extra chunks, one IDAT of `idat` and IEND.
Bytes Png(const Bytes& header, const Bytes& extra, const Bytes& idat) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.insert(out.end(), header.begin(), header.end());
    // Extra chunks go before IDAT because PLTE and tRNS must be read before the pixels that use
    // them.
    out.insert(out.end(), extra.begin(), extra.end());
    const Bytes data = Chunk("IDAT", idat);
    out.insert(out.end(), data.begin(), data.end());
    const Bytes end = Chunk("IEND", {});
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

// The most heap held at once while a picture decodes, from the sanitizer's allocation hooks.
class HeapPeak {
public:
    static bool Available() {
#if defined(BRIVEL_ASAN)
        return true;
#else
        return false;
#endif
    }
    HeapPeak() {
#if defined(BRIVEL_ASAN)
        // A static local installs the hooks once per process. They stay in place afterwards, so a
        // second installation would count each block twice; sTracking decides when they count.
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
        (void)installed;
#endif
        // The counters are cleared before tracking starts, so that no counted allocation is wiped.
        sLive = 0;
        sPeak = 0;
        sTracking = true;
    }
    ~HeapPeak() {
        sTracking = false;
    }
    // The peak starts at 0 and only rises while tracking, so the cast never meets a negative
    // value.
    size_t Bytes() const {
        return static_cast<size_t>(sPeak.load());
    }

private:
    static void OnMalloc(const volatile void*, size_t size) {
        if (!sTracking) return;
        // The atomic addition returns the total including this block, so each thread compares a
        // total that was really reached.
        const int64_t live = sLive += static_cast<int64_t>(size);
        int64_t peak = sPeak.load();
        // A failed exchange reloads `peak`, so the loop ends when this total is stored or a higher
        // one is found. With live 300 and peak 200 it stores 300, unless another thread has
        // already stored 500.
        while (live > peak && !sPeak.compare_exchange_weak(peak, live)) {
        }
    }
    static void OnFree(const volatile void* block) {
#if defined(BRIVEL_ASAN)
        // Blocks allocated before tracking began may be freed during it, which can take the total
        // below zero; hence the signed counters.
        if (sTracking) sLive -= static_cast<int64_t>(__sanitizer_get_allocated_size(block));
#else
        (void)block;
#endif
    }
    // The hooks are plain functions with no object to reach, so the state is static and only one
    // HeapPeak can measure at a time.
    static inline std::atomic<bool> sTracking{false};
    static inline std::atomic<int64_t> sLive{0};
    static inline std::atomic<int64_t> sPeak{0};
};

TEST(ImageTest, PngRoundTripPremultipliesOnLoad) {
    // Straight-alpha source: opaque red, half-transparent green, fully transparent white.
    std::vector<uint8_t> straight = {255, 0, 0, 255, 0, 200, 0, 128, 255, 255, 255, 0};
    eng::Image source;
    ASSERT_TRUE(source.initWithRgba(3, 1, straight, false));
    std::vector<uint8_t> png;
    ASSERT_TRUE(source.encodePng(&png));

    eng::Image decoded;
    ASSERT_TRUE(decoded.initWithPngData(png.data(), png.size(), "round trip"));
    EXPECT_EQ(decoded.getWidth(), 3);
    EXPECT_EQ(decoded.getHeight(), 1);
    EXPECT_TRUE(decoded.isPremultiplied());
    // Green becomes 200 * 128 / 255, about 100. Alpha 0 clears the white pixel's colour, which
    // cannot be recovered later.
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 100, 0, 128, 0, 0, 0, 0};
    EXPECT_EQ(decoded.getPixels(), expected);

    // Saving a premultiplied picture writes straight alpha again.
    std::vector<uint8_t> again;
    ASSERT_TRUE(decoded.encodePng(&again));
    eng::Image reread;
    ASSERT_TRUE(reread.initWithPngData(again.data(), again.size(), "again"));
    // Green 100 at alpha 128 is saved as about 199 and loads as 100 again. Had the premultiplied
    // bytes been written unchanged, it would load as 50.
    EXPECT_EQ(reread.getPixels(), expected);
}

TEST(ImageTest, BadBytesAreRejectedWithALoggedError) {
    std::vector<uint8_t> png;
    eng::Image good;
    ASSERT_TRUE(good.initWithRgba(2, 2, std::vector<uint8_t>(16, 255), false));
    ASSERT_TRUE(good.encodePng(&png));
    // Half a file still opens with a valid signature but lacks its end, whereas the garbage
    // already fails at its first byte.
    std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'p', 'n', 'g'};
    for (const std::vector<uint8_t>* bytes : {&truncated, &garbage}) {
        // A fresh capture for each input keeps the first one's message from satisfying the second
        // one's check.
        testing_support::LogCapture log;
        eng::Image image;
        EXPECT_FALSE(image.initWithPngData(bytes->data(), bytes->size(), "bad.png"));
        EXPECT_TRUE(image.isEmpty());
        EXPECT_TRUE(log.Contains("bad.png"));
    }
    eng::Image empty;
    EXPECT_FALSE(empty.initWithPngData(nullptr, 0, "none.png"));
}

// Forms the quick path leaves to libpng come out as the same premultiplied RGBA8.
TEST(ImageTest, LibpngPathWidensEveryForm) {
    // Each row, and each row of an interlace pass, starts with a filter byte of 0. The 16-bit
    // samples 0xffff and 0x8000 narrow to 255 and 128. In the palette case the byte 0x01 packs
    // indices 0 and 1; tRNS gives only index 0 an alpha, so index 1 stays opaque. The gray tRNS
    // value is two bytes, here 7.
    const std::vector<std::tuple<const char*, Bytes, int, int, Bytes>> cases = {
        {"16-bit RGBA",
         Png(Header(1, 1, 16, 6), {}, Compressed({0, 0xff, 0xff, 0x80, 0x00, 0, 0, 0xff, 0xff})),
         1,
         1,
         {255, 128, 0, 255}},
        // Adam7 on 2 x 2: pass 1 holds (0,0), pass 6 (1,0), pass 7 the second row.
        {"interlaced gray",
         Png(Header(2, 2, 8, 0, 1), {}, Compressed({0, 10, 0, 20, 0, 30, 40})),
         2,
         2,
         {10, 10, 10, 255, 20, 20, 20, 255, 30, 30, 30, 255, 40, 40, 40, 255}},
        {"4-bit palette with transparency",
         Png(Header(2, 1, 4, 3), Join(Chunk("PLTE", {200, 100, 50, 0, 0, 255}), Chunk("tRNS", {128})),
             Compressed({0, 0x01})),
         2,
         1,
         {100, 50, 25, 128, 0, 0, 255, 255}},
        {"gray with a transparent value",
         Png(Header(2, 1, 8, 0), Chunk("tRNS", {0, 7}), Compressed({0, 7, 9})),
         2,
         1,
         {0, 0, 0, 0, 9, 9, 9, 255}},
    };
    for (const auto& [name, bytes, width, height, pixels] : cases) {
        SCOPED_TRACE(name);
        eng::Image image;
        // Calling this entry point directly keeps the quick path out of the result.
        ASSERT_TRUE(image.initWithPngDataByLibpng(bytes.data(), bytes.size(), name));
        EXPECT_EQ(image.getWidth(), width);
        EXPECT_EQ(image.getHeight(), height);
        EXPECT_EQ(image.getPixels(), pixels);
    }
}

// Hostile pictures are refused (or decoded without what they smuggle) before memory is spent on their
// lies: what decoding holds at once stays within the budget of each case.
TEST(ImageTest, HostilePicturesStayWithinTheirMemoryBudget) {
    if (!HeapPeak::Available()) GTEST_SKIP() << "the heap peak is read from the sanitizer's hooks";
    constexpr size_t kSmall = 1024 * 1024;
    // 4096 x 4096 pixels of four bytes are 64 MiB, with 1 MiB more for working memory.
    constexpr size_t kLargest = 64 * 1024 * 1024 + kSmall;
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The stream stops right after the chunk's type: the length 0x7e000001 has no body behind it.
    const Bytes text = Join(Join(signature, Header(1, 1, 8, 6)), {0x7e, 0, 0, 1, 't', 'E', 'X', 't'});
    const Bytes onePixel = Compressed({0, 1, 2, 3, 4});
    // 64 MiB of zeros inflate from about 64 KiB.
    Bytes bomb = {'k', 0, 0};
    // These large buffers are built before any HeapPeak exists, so they do not count against a
    // budget.
    const Bytes zeros = Compressed(Bytes(64 * 1024 * 1024, 0));
    bomb.insert(bomb.end(), zeros.begin(), zeros.end());
    // Deflate shrinks data by at most about 1032 to 1, so 64 MiB needs some 65 KiB. At 70 KiB this
    // input is not plainly too short, which is why its case gets the larger budget.
    Bytes noise(70 * 1024);
    // The bytes are the same on every run and go into IDAT uncompressed. The first is 0, which is
    // no valid zlib header, so inflating fails.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    struct Case {
        const char* name;
        Bytes bytes;
        bool decodes;
        size_t budget;
    };
    // The 4097 x 1 case carries a full row, one filter byte and 4097 samples, so only its width
    // can be the reason for refusal. The text bomb must still decode, since its single pixel is
    // sound.
    const std::vector<Case> cases = {
        {"a text chunk claiming 2 GB", text, false, kSmall},
        {"8192 x 8192, past the side limit", Png(Header(8192, 8192, 8, 6), {}, Compressed(Bytes(8, 0))),
         false, kSmall},
        {"4097 x 1", Png(Header(4097, 1, 8, 0), {}, Compressed(Bytes(4098, 0))), false, kSmall},
        {"4096 x 4096 with data far too short", Png(Header(4096, 4096, 8, 6), {}, Compressed(Bytes(8, 0))),
         false, kSmall},
        {"16-bit 4096 x 4096 with data far too short",
         Png(Header(4096, 4096, 16, 6), {}, Compressed(Bytes(8, 0))), false, kSmall},
        {"a compressed text bomb", Png(Header(1, 1, 8, 6), Chunk("zTXt", bomb), onePixel), true, kSmall},
        {"an unknown chunk claiming more than the file",
         Png(Header(1, 1, 8, 6), Chunk("zzZz", {}, 1 << 30), onePixel), false, kSmall},
        {"4096 x 4096 of noise", Png(Header(4096, 4096, 8, 6), {}, noise), false, kLargest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        eng::Image image;
        bool decoded = false;
        size_t peak = 0;
        {
            // The inner block limits tracking to the decode, and the peak is copied out before the
            // checks below allocate anything.
            HeapPeak heap;
            decoded = image.initWithPngData(c.bytes.data(), c.bytes.size(), "hostile.png");
            peak = heap.Bytes();
        }
        EXPECT_EQ(decoded, c.decodes);
        if (!c.decodes) {
            EXPECT_TRUE(log.Contains("hostile.png"));
        }
        EXPECT_LE(peak, c.budget);
    }
}

TEST(ImageTest, FlipRowsReversesRowOrder) {
    // Three rows of one RGBA pixel: with an odd count the middle row must stay where it is.
    std::vector<uint8_t> rows = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    eng::Image::flipRows(&rows, 1, 3);
    EXPECT_EQ(rows, (std::vector<uint8_t>{3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}));
}

}  // namespace
