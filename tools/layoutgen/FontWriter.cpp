/*
 * Turns UTF-8 text into code points and rasterises a set of characters into a glyph sheet with a
 * text description. WriteTtfFont opens the face first, since the cell size and the header line
 * come from its metrics, then drops characters the face lacks. Each one left gets a cell by its
 * position in that filtered list, and the same loop fills the pixels and writes the matching line.
 * The sheet is saved last, beside the description.
 */
#include "layoutgen/FontWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/render/Image.h"

namespace layoutgen {
namespace {

constexpr int kColumns = 64;
constexpr int kPadding = 2;
constexpr int kFixedPointShift = 6;  // FreeType's 26.6 metrics

// Closes the face before the library that owns it, on each return path; members still null after a
// failed start are skipped.
struct FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeType() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

}  // namespace

std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        if (length == 0 || i + length > text.size()) {
            ++i;
            continue;
        }
        // The mask strips the length bits: for C3 A9 the length is 2, C3 & 1F is 3, and 3 << 6 |
        // 29 gives E9.
        char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        bool good = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            good = good && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (good) out.push_back(code);
        // After a bad continuation byte only the lead is skipped, so a valid character starting
        // inside the broken sequence is still read.
        i += good ? length : 1;
    }
    return out;
}

bool WriteTtfFont(const std::filesystem::path& ttf, const std::u32string& characters,
                  const std::filesystem::path& fntPath, std::string* problem) {
    FreeType ft;
    if (FT_Init_FreeType(&ft.library) != 0 ||
        FT_New_Face(ft.library, ttf.string().c_str(), 0, &ft.face) != 0 ||
        FT_Set_Pixel_Sizes(ft.face, 0, kTtfFontPixels) != 0) {
        *problem = "cannot read the font " + ttf.string();
        return false;
    }
    const int ascender = static_cast<int>(ft.face->size->metrics.ascender >> kFixedPointShift);
    const int lineHeight = static_cast<int>(ft.face->size->metrics.height >> kFixedPointShift);
    const int cellW = kTtfFontPixels + kPadding * 2;
    const int cellH = std::max(lineHeight, kTtfFontPixels) + kPadding * 2;

    std::u32string shown;
    for (char32_t code : characters) {
        // Glyph index 0 means the face has no such character; the space is kept regardless.
        if (FT_Get_Char_Index(ft.face, code) != 0 || code == U' ') shown.push_back(code);
    }
    // Rounded up: 65 characters need (65 + 63) / 64 = 2 rows. With none, the height below still
    // counts one row, so the picture is never empty.
    const int rows = static_cast<int>((shown.size() + kColumns - 1) / kColumns);
    const int width = kColumns * cellW, height = std::max(1, rows) * cellH;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);

    std::ofstream fnt(fntPath);
    const std::string picture = fntPath.stem().string() + ".png";
    fnt << "info face=\"" << ft.face->family_name << "\" size=" << kTtfFontPixels
        << "\ncommon lineHeight=" << lineHeight << " base=" << ascender << " scaleW=" << width
        << " scaleH=" << height << " pages=1\npage id=0 file=\"" << picture
        << "\"\nchars count=" << shown.size() << "\n";
    for (size_t n = 0; n < shown.size(); ++n) {
        if (FT_Load_Char(ft.face, shown[n], FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = ft.face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int cellX = static_cast<int>(n % kColumns) * cellW,
                  cellY = static_cast<int>(n / kColumns) * cellH;
        // The glyph starts kPadding inside its cell, so this limit (24 - 2 = 22 wide) stops it at
        // the cell's edge, before its neighbour.
        const int w = std::min(static_cast<int>(bitmap.width), cellW - kPadding);
        const int h = std::min(static_cast<int>(bitmap.rows), cellH - kPadding);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t* p =
                    &pixels[(static_cast<size_t>(cellY + kPadding + y) * width + cellX + kPadding + x) * 4];
                p[0] = p[1] = p[2] = 255;
                // Rows are pitch bytes apart, which may be more than the glyph's width.
                p[3] = bitmap.buffer[y * bitmap.pitch + x];
            }
        }
        // yoffset runs down from the line's top: ascender 19 and bitmap_top 15 give 4.
        fnt << "char id=" << static_cast<uint32_t>(shown[n]) << " x=" << cellX + kPadding
            << " y=" << cellY + kPadding << " width=" << w << " height=" << h
            << " xoffset=" << slot->bitmap_left << " yoffset=" << ascender - slot->bitmap_top
            << " xadvance=" << (slot->advance.x >> kFixedPointShift) << " page=0\n";
    }
    eng::Image image;
    if (!fnt || !image.initWithRgba(width, height, std::move(pixels), false) ||
        !image.saveToPng((fntPath.parent_path() / picture).string())) {
        *problem = "cannot write the font";
        return false;
    }
    return true;
}

}  // namespace layoutgen
