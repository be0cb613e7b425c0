/*
 * Draws the brush atlas in memory and saves it as a PNG. Each clip rectangle gets one filled disc
 * on a fully transparent sheet, decided pixel by pixel without blending. Writing asks for the
 * pixels, wraps them in an image and reports any failure as text.
 */
#include "scratchgen/BrushAtlas.h"

#include <system_error>

#include "engine/render/Image.h"

namespace scratchgen {
namespace {

constexpr uint8_t kOpaque = 255;
// A disc one pixel inside its clip: the clip's border stays transparent, so a cut never shows a square edge.
constexpr float kRimInset = 1.0f;

}  // namespace

std::vector<uint8_t> BrushAtlasPixels() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kAtlasSide) * kAtlasSide * 4, 0);
    for (const auto& clip : kBrushClips) {
        // For a 64-pixel clip the radius is 32 - 1 = 31. Only the width counts, so clips are taken
        // as square.
        const float radius = clip[2] / 2.0f - kRimInset;
        const float cx = clip[0] + clip[2] / 2.0f;
        const float cy = clip[1] + clip[3] / 2.0f;
        for (int y = clip[1]; y < clip[1] + clip[3]; ++y) {
            for (int x = clip[0]; x < clip[0] + clip[2]; ++x) {
                // Measured from the pixel's centre: in the clip's first column dx is -31.5, beyond
                // the radius of 31.
                const float dx = x + 0.5f - cx;
                const float dy = y + 0.5f - cy;
                if (dx * dx + dy * dy > radius * radius) continue;
                uint8_t* p = &rgba[(static_cast<size_t>(y) * kAtlasSide + x) * 4];
                p[0] = p[1] = p[2] = p[3] = kOpaque;
            }
        }
    }
    return rgba;
}

bool WriteBrushAtlas(const std::filesystem::path& contentRoot, std::string* problem) {
    const std::filesystem::path path = contentRoot / kBrushAtlasPath;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    eng::Image image;
    if (!image.initWithRgba(kAtlasSide, kAtlasSide, BrushAtlasPixels(), false) ||
        !image.saveToPng(path.string())) {
        *problem = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace scratchgen
