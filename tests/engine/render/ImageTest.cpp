// PNG decoding (premultiplied on load), encoding with straight alpha, and rejection of bad bytes.
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {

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
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 100, 0, 128, 0, 0, 0, 0};
    EXPECT_EQ(decoded.getPixels(), expected);

    // Saving a premultiplied picture writes straight alpha again.
    std::vector<uint8_t> again;
    ASSERT_TRUE(decoded.encodePng(&again));
    eng::Image reread;
    ASSERT_TRUE(reread.initWithPngData(again.data(), again.size(), "again"));
    EXPECT_EQ(reread.getPixels(), expected);
}

TEST(ImageTest, BadBytesAreRejectedWithALoggedError) {
    std::vector<uint8_t> png;
    eng::Image good;
    ASSERT_TRUE(good.initWithRgba(2, 2, std::vector<uint8_t>(16, 255), false));
    ASSERT_TRUE(good.encodePng(&png));
    std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'p', 'n', 'g'};
    for (const std::vector<uint8_t>* bytes : {&truncated, &garbage}) {
        testing_support::LogCapture log;
        eng::Image image;
        EXPECT_FALSE(image.initWithPngData(bytes->data(), bytes->size(), "bad.png"));
        EXPECT_TRUE(image.isEmpty());
        EXPECT_TRUE(log.Contains("bad.png"));
    }
    eng::Image empty;
    EXPECT_FALSE(empty.initWithPngData(nullptr, 0, "none.png"));
}

TEST(ImageTest, FlipRowsReversesRowOrder) {
    std::vector<uint8_t> rows = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    eng::Image::flipRows(&rows, 1, 3);
    EXPECT_EQ(rows, (std::vector<uint8_t>{3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}));
}

}  // namespace
