/*
 * Renders the listed pictures in memory and saves them as PNGs, packs the atlas frames into one
 * sheet with its plists, and makes a bitmap font. WritePictures drives it all: Draw turns each
 * listed picture into a Canvas of RGBA bytes, which is either saved or copied into the atlas. The
 * steps run in a fixed order and stop at the first failure with a message in `problem`, leaving
 * what was already written on disk. An unusable TrueType font is the exception: it only switches
 * to the built-in pixel font.
 */
#include "layoutgen/Pictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/render/Image.h"
#include "layoutgen/Art.h"
#include "layoutgen/FontWriter.h"

namespace layoutgen {
namespace {

namespace fs = std::filesystem;

// Must match the glyphs of PixelGlyphRows: Text reads five rows per character and the low three
// bits of each.
constexpr int kGlyphWidth = 3;
constexpr int kGlyphHeight = 5;

struct Rgba {
    uint8_t r, g, b, a;
};

constexpr Rgba kInk = {255, 255, 255, 255};

// A picture with four bytes per pixel, row by row from the top. Fill clips to the picture, while
// Set and Blit index straight into the buffer, so their callers must stay inside it.
class Canvas {
public:
    // Zero bytes make a new canvas fully transparent, so the gaps between atlas frames and around
    // glyphs need no clearing.
    Canvas(int w, int h) : mWidth(w), mHeight(h), mPixels(static_cast<size_t>(w) * h * 4, 0) {}
    void Fill(int x, int y, int w, int h, Rgba c) {
        for (int j = std::max(0, y); j < std::min(mHeight, y + h); ++j) {
            for (int i = std::max(0, x); i < std::min(mWidth, x + w); ++i) Set(i, j, c);
        }
    }
    void Set(int x, int y, Rgba c) {
        uint8_t* p = &mPixels[(static_cast<size_t>(y) * mWidth + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    // Text at (x, y) (top-left), each font pixel `scale` pixels wide.
    void Text(const std::string& text, int x, int y, int scale, Rgba c) {
        for (size_t n = 0; n < text.size(); ++n) {
            const uint8_t* rows = PixelGlyphRows(text[n]);
            const int left = x + static_cast<int>(n) * (kGlyphWidth + 1) * scale;
            for (int row = 0; row < kGlyphHeight; ++row) {
                for (int col = 0; col < kGlyphWidth; ++col) {
                    // The highest of the three bits is the leftmost column: a row of binary 101
                    // paints columns 0 and 2.
                    if (rows[row] & (1 << (kGlyphWidth - 1 - col))) {
                        Fill(left + col * scale, y + row * scale, scale, scale, c);
                    }
                }
            }
        }
    }
    // The vector must hold exactly mWidth * mHeight * 4 bytes, since Blit and Save go by the
    // canvas size.
    void Take(std::vector<uint8_t> pixels) { mPixels = std::move(pixels); }
    void Blit(const Canvas& from, int x, int y) {
        for (int j = 0; j < from.mHeight; ++j) {
            std::copy_n(&from.mPixels[static_cast<size_t>(j) * from.mWidth * 4], from.mWidth * 4,
                        &mPixels[(static_cast<size_t>(y + j) * mWidth + x) * 4]);
        }
    }
    bool Save(const fs::path& path) const {
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        eng::Image image;
        return image.initWithRgba(mWidth, mHeight, mPixels, false) && image.saveToPng(path.string());
    }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

private:
    int mWidth;
    int mHeight;
    std::vector<uint8_t> mPixels;
};

// A picture drawn by its kind.
Canvas Draw(const std::string& name, int w, int h, const ArtFacts& facts) {
    Canvas canvas(w, h);
    canvas.Take(DrawArt(name, w, h, facts));
    return canvas;
}

// A listed picture: drawn by its kind, or a button's dark copy of the picture it darkens.
Canvas Draw(const std::string& name, const Picture& picture, int w, const ArtFacts& facts) {
    // The dark copy is drawn under the name of the picture it darkens, so both show the same
    // motif. The width comes separately because WriteAtlas may have narrowed it.
    if (picture.darkOf.empty()) return Draw(name, w, picture.height, facts);
    Canvas canvas(w, picture.height);
    canvas.Take(DarkenArt(DrawArt(picture.darkOf, w, picture.height, facts)));
    return canvas;
}

// Shelves of frames, tallest first, in the narrowest picture of 1,024, 2,048 or 4,096 pixels whose height
// stays within the 4,096 pixels the game loads.
bool WriteAtlas(const std::map<std::string, Picture>& frames, const ArtFacts& facts, const fs::path& out,
                std::string* problem) {
    constexpr int kMaxSide = 4096;
    constexpr int kGap = 1;
    // The map yields the names in order and the sort below is stable, so frames of equal height
    // stay in name order and the same input gives the same atlas.
    std::vector<std::pair<std::string, Picture>> order(frames.begin(), frames.end());
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second.height > b.second.height; });
    struct Placed {
        std::string name;
        const Picture* picture;
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    int atlasWidth = 0, atlasHeight = 0;
    // The zero width lets the first pass run; a wider sheet is tried only if the last came out too
    // tall. At 1,024, frames of 600x50, 500x40 and 300x30 land at (0,0), (0,51) and (501,51): the
    // second would end at 1,101, so it opens a new shelf below the first one's 50 pixels and the
    // gap. The height is then 51 + 40 = 91.
    for (int width = 1024; width <= kMaxSide && (atlasWidth == 0 || atlasHeight > kMaxSide); width *= 2) {
        placed.clear();
        int x = 0, y = 0, shelf = 0;
        for (const auto& [name, size] : order) {
            // A frame wider than the sheet is narrowed to it, since Blit would otherwise run past
            // the end of the row. The new width is the one drawn and written to the plists.
            const int w = std::min(size.width, width);
            if (x + w > width) {
                x = 0;
                y += shelf + kGap;
                shelf = 0;
            }
            placed.push_back({name, &frames.at(name), x, y, w, size.height});
            x += w + kGap;
            shelf = std::max(shelf, size.height);
        }
        atlasWidth = width;
        // With no frames at all the sheet is still one pixel high, so there is a picture to save.
        atlasHeight = std::max(1, y + shelf);
    }
    if (atlasHeight > kMaxSide) {
        *problem = "the atlas frames do not fit a picture of " + std::to_string(kMaxSide) + " pixels a side";
        return false;
    }
    Canvas atlas(atlasWidth, atlasHeight);
    for (const Placed& p : placed) atlas.Blit(Draw(p.name, *p.picture, p.w, facts), p.x, p.y);
    if (!atlas.Save(out / "pack.png")) {
        *problem = "cannot write pack.png";
        return false;
    }
    // The construction editor's atlas names the same frames of the same picture: its element icons,
    // slot marks and change arrows.
    auto isPartsFrame = [](const std::string& name) {
        return name.rfind("partnum_", 0) == 0 || name.rfind("parthp_", 0) == 0 ||
               (name.rfind("zk", 0) == 0 && name.find("_part.png") != std::string::npos);
    };
    std::ofstream partsPlist(out / "pack_parts.plist");
    std::ofstream plist(out / "pack.plist");
    for (std::ofstream* file : {&plist, &partsPlist}) {
        *file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                 "version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    }
    // Parts frames go into both lists with the same rectangle. The offsets are 0 and the original
    // size equals the packed size because no border is trimmed off.
    for (const Placed& p : placed) {
        if (isPartsFrame(p.name)) {
            partsPlist
                << "<key>" << p.name << "</key><dict><key>x</key><integer>" << p.x
                << "</integer><key>y</key><integer>" << p.y << "</integer><key>width</key><integer>" << p.w
                << "</integer><key>height</key><integer>" << p.h
                << "</integer><key>offsetX</key><integer>0</integer><key>offsetY</key><integer>0</integer>"
                << "<key>originalWidth</key><integer>" << p.w
                << "</integer><key>originalHeight</key><integer>" << p.h << "</integer></dict>\n";
        }
        plist << "<key>" << p.name << "</key><dict><key>x</key><integer>" << p.x
              << "</integer><key>y</key><integer>" << p.y << "</integer><key>width</key><integer>" << p.w
              << "</integer><key>height</key><integer>" << p.h
              << "</integer><key>offsetX</key><integer>0</integer><key>offsetY</key><integer>0</integer>"
              << "<key>originalWidth</key><integer>" << p.w << "</integer><key>originalHeight</key><integer>"
              << p.h << "</integer></dict>\n";
    }
    for (std::ofstream* file : {&plist, &partsPlist}) {
        *file << "</dict>\n<key>metadata</key>\n<dict><key>format</key><integer>0</integer>"
              << "<key>textureFileName</key><string>pack.png</string></dict>\n</dict>\n</plist>\n";
    }
    if (!plist || !partsPlist) {
        *problem = "cannot write pack.plist or pack_parts.plist";
        return false;
    }
    return true;
}

// Printable ASCII in cells of 8 x 12, 16 to a row; each glyph drawn twice the font's size.
bool WriteFont(const fs::path& out, std::string* problem) {
    constexpr int kCellW = 8, kCellH = 12, kColumns = 16, kFirst = 32, kLast = 126, kScale = 2;
    // 95 characters; rounding up gives (95 + 15) / 16 = 6 rows, so the sheet is 128 x 72 pixels.
    const int count = kLast - kFirst + 1;
    const int rows = (count + kColumns - 1) / kColumns;
    Canvas canvas(kColumns * kCellW, rows * kCellH);
    std::ofstream fnt(out / "font" / "font.fnt");
    fnt << "info face=\"placeholder\" size=" << kCellH << "\ncommon lineHeight=" << kCellH
        << " base=" << kCellH - 1 << " scaleW=" << canvas.Width() << " scaleH=" << canvas.Height()
        << " pages=1\npage id=0 file=\"font.png\"\n"
        << "chars count=" << count << "\n";
    for (int c = kFirst; c <= kLast; ++c) {
        const int cell = c - kFirst;
        // 'A' is 65, so cell 33, which is column 1 of row 2, at (8, 24). The offset of one pixel
        // below centres the 6 x 10 glyph in its cell.
        const int x = (cell % kColumns) * kCellW, y = (cell / kColumns) * kCellH;
        canvas.Text(std::string(1, static_cast<char>(c)), x + 1, y + 1, kScale, kInk);
        fnt << "char id=" << c << " x=" << x << " y=" << y << " width=" << kCellW << " height=" << kCellH
            << " xoffset=0 yoffset=0 xadvance=" << kCellW << " page=0\n";
    }
    if (!fnt || !canvas.Save(out / "font" / "font.png")) {
        *problem = "cannot write the font";
        return false;
    }
    return true;
}

}  // namespace

// `out` must not end in a separator: its parent_path() is taken as the content root, and for
// "game/UI/" that would be "game/UI" itself.
bool WritePictures(const PictureSet& pictures, const ArtFacts& facts, const fs::path& out,
                   const std::u32string& characters, const fs::path& ttf, std::string* problem) {
    for (const auto& [name, size] : pictures.files) {
        if (!Draw(name, size, size.width, facts).Save(out / name)) {
            *problem = "cannot write " + name;
            return false;
        }
    }
    for (const auto& [name, size] : pictures.loose) {
        std::error_code error;
        fs::create_directories((out.parent_path() / name).parent_path(), error);
        if (!Draw(name, size, size.width, facts).Save(out.parent_path() / name)) {
            *problem = "cannot write " + name;
            return false;
        }
    }
    if (!WriteAtlas(pictures.frames, facts, out, problem)) return false;
    std::error_code error;
    // Must come before the fonts: WriteFont opens font.fnt before its canvas is saved, and a
    // stream does not create folders.
    fs::create_directories(out / "font", error);
    std::string fontProblem;
    // A failure here goes to its own string and to stderr, so `problem` stays untouched and the
    // run goes on; only a failing fallback font ends it.
    if (!WriteTtfFont(ttf, characters, out / "font" / "font.fnt", &fontProblem)) {
        fprintf(stderr, "layoutgen: %s; the font keeps to ASCII\n", fontProblem.c_str());
        if (!WriteFont(out, problem)) return false;
    }
    constexpr int kWhiteSide = 4;
    Canvas white(kWhiteSide, kWhiteSide);
    white.Fill(0, 0, kWhiteSide, kWhiteSide, kInk);
    // The tutorial picture and the logo do not come from `pictures`, so their sizes are fixed here
    // and passed to Draw directly.
    constexpr int kTutorialW = 640, kTutorialH = 400;
    if (!white.Save(out / "w4.png") ||
        !Draw("tutorial/tuto00.png", kTutorialW, kTutorialH, facts).Save(out / "tutorial" / "tuto00.png")) {
        *problem = "cannot write the white or tutorial picture";
        return false;
    }
    // The start-up logo sits beside the UI folder and is shown turned a quarter, so it is drawn upright
    // in portrait: half the design size each way.
    constexpr int kLogoW = 320, kLogoH = 568;
    if (!Draw("logo.png", kLogoW, kLogoH, facts).Save(out.parent_path() / "logo.png")) {
        *problem = "cannot write the start-up logo";
        return false;
    }
    return true;
}

}  // namespace layoutgen
