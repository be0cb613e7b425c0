// The scratch brush atlas of the built-in content: crisp discs inside the battle's clip rectangles,
// transparent everywhere else, written as a PNG that reads back the same.
#include "scratchgen/BrushAtlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "support/TestSupport.h"

namespace {

using scratchgen::kAtlasSide;

// Pixels lie row by row with 4 bytes each, alpha last: pixel (1,0) has its alpha at byte 7. The
// cast makes the index arithmetic size_t and not int.
uint8_t Alpha(const std::vector<uint8_t>& rgba, int x, int y) {
    return rgba[(static_cast<size_t>(y) * kAtlasSide + x) * 4 + 3];
}

TEST(BrushAtlasTest, DiscsLieInsideTheClipsWithCrispAlpha) {
    const std::vector<uint8_t> rgba = scratchgen::BrushAtlasPixels();
    size_t opaque = 0;
    // Starts at the first alpha byte and goes from pixel to pixel, so at / 4 in the message is the
    // pixel's number.
    for (size_t at = 3; at < rgba.size(); at += 4) {
        ASSERT_TRUE(rgba[at] == 0 || rgba[at] == 255) << at / 4;
        opaque += rgba[at] == 255;
    }
    size_t inside = 0;
    for (const auto& clip : scratchgen::kBrushClips) {
        const int x = clip[0], y = clip[1], w = clip[2], h = clip[3];
        EXPECT_EQ(Alpha(rgba, x + w / 2, y + h / 2), 255);
        EXPECT_EQ(Alpha(rgba, x + 1, y + h / 2), 255);  // the disc reaches one pixel from the border
        // One counter runs along all four edges, so the clips are taken to be square. The
        // outermost ring must be clear, or a disc would touch the border of its clip.
        for (int i = 0; i < w; ++i) {
            EXPECT_EQ(Alpha(rgba, x + i, y), 0);
            EXPECT_EQ(Alpha(rgba, x + i, y + h - 1), 0);
            EXPECT_EQ(Alpha(rgba, x, y + i), 0);
            EXPECT_EQ(Alpha(rgba, x + w - 1, y + i), 0);
        }
        // Counts the opaque pixels clip by clip. The sum can match the whole atlas only if nothing
        // opaque lies outside, and clips that shared opaque pixels would be counted twice.
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) inside += Alpha(rgba, i, j) == 255;
        }
    }
    EXPECT_EQ(inside, opaque) << "nothing opaque outside the clips";
}

TEST(BrushAtlasTest, WritesThePictureUnderTheContentRoot) {
    testing_support::TempDir dir;
    std::string problem;
    ASSERT_TRUE(scratchgen::WriteBrushAtlas(dir.GetPath(), &problem)) << problem;
    size_t size = 0;
    // Read and decoded with the engine's own file and PNG code, which shows that the engine can
    // load what the tool wrote.
    eng::FileBytes bytes =
        eng::FileUtils::instance()->getFileData(dir.File(scratchgen::kBrushAtlasPath), "rb", &size);
    ASSERT_TRUE(bytes);
    eng::Image image;
    ASSERT_TRUE(image.initWithPngData(bytes.get(), size, scratchgen::kBrushAtlasPath));
    EXPECT_EQ(image.getWidth(), kAtlasSide);
    EXPECT_EQ(image.getHeight(), kAtlasSide);
    // One opaque and one clear pixel show that alpha came through the PNG.
    EXPECT_EQ(Alpha(image.getPixels(), 160, 364), 255);
    EXPECT_EQ(Alpha(image.getPixels(), 0, 0), 0);
}

}  // namespace
