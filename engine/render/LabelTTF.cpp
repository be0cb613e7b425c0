#include "engine/render/LabelTTF.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/FreeTypeLibrary.h"
#include "engine/render/RenderFiles.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

constexpr uint32_t kNewline = '\n';
constexpr uint32_t kTab = '\t';
// A tab advances by this many spaces.
constexpr int kTabSpaces = 4;
// Font sizes outside this are refused (pixels).
constexpr float kMinFontSize = 1.0f;
constexpr float kMaxFontSize = 512.0f;
// Code points of the longest text whose decoding and layout storage the next label reuses.
constexpr size_t kMaxKeptCodes = 65536;
// Labels wider or taller than this are cut (texture size limit of the smallest devices).
constexpr int kMaxTextureSide = 4096;

// The library's entry points, once a face is open (which proves the library was opened).
const FreeTypeApi& Ft() {
    return *FreeTypeLibrary();
}

// One FreeType library and the faces read so far, by resolved path; the bytes live as long as the face.
class FontLibrary {
public:
    static FontLibrary& instance() {
        static FontLibrary library;
        return library;
    }

    FT_Face face(const std::string& fontName) {
        Resolved& resolved = resolveEntry(fontName);
        if (resolved.face == nullptr && !resolved.path.empty()) resolved.face = open(resolved.path);
        return resolved.face;
    }

private:
    struct Loaded {
        std::vector<uint8_t> bytes;
        FT_Face face = nullptr;
    };
    // A name's font file and, once opened, its face.
    struct Resolved {
        std::string path;
        FT_Face face = nullptr;
    };

    FT_Face open(const std::string& path) {
        auto found = mFaces.find(path);
        if (found != mFaces.end()) return found->second.face;
        if (!mLibrary && !FreeTypeLibrary()) {
            LogError("LabelTTF: no text without FreeType");
            return nullptr;
        }
        if (!mLibrary && Ft().Init_FreeType(&mLibrary) != 0) {
            LogError("LabelTTF: FreeType does not start");
            mLibrary = nullptr;
            return nullptr;
        }
        Loaded loaded;
        if (!ReadRenderFile(path, &loaded.bytes)) return nullptr;
        if (Ft().New_Memory_Face(mLibrary, loaded.bytes.data(), static_cast<FT_Long>(loaded.bytes.size()), 0,
                                 &loaded.face) != 0) {
            LogError("LabelTTF: '%s' is not a font FreeType reads", path.c_str());
            return nullptr;
        }
        Ft().Select_Charmap(loaded.face, FT_ENCODING_UNICODE);
        return mFaces.emplace(path, std::move(loaded)).first->second.face;
    }

    // A font file through the file utilities (as given, then under "fonts/"), else the system font.
    // Answers are kept per name until the search paths change: every label asks on each render.
    Resolved& resolveEntry(const std::string& fontName) {
        const uint64_t generation = FileUtils::searchPathsGeneration();
        if (generation != mResolvedGeneration || mResolved.size() >= kMaxKept) {
            mResolved.clear();
            mResolvedGeneration = generation;
        }
        auto known = mResolved.find(fontName);
        if (known != mResolved.end()) return known->second;
        return mResolved.emplace(fontName, Resolved{lookUp(fontName), nullptr}).first->second;
    }

public:
    const std::string& resolve(const std::string& fontName) { return resolveEntry(fontName).path; }

    // One character's hinted advance at one size and its glyph index.
    struct GlyphMetrics {
        float advance = 0.0f;
        FT_UInt index = 0;
    };
    // Metrics of one face, kept per size and character.
    using Advances = std::unordered_map<uint64_t, GlyphMetrics>;
    Advances& advances(FT_Face face) { return mAdvances[face]; }

    // The metrics of `code` at the face's current size.
    static GlyphMetrics metrics(Advances& kept, FT_Face face, uint32_t code) {
        const uint64_t key = static_cast<uint64_t>(code) << 32 |
                             static_cast<uint64_t>(face->size->metrics.x_ppem) << 16 |
                             face->size->metrics.y_ppem;
        auto known = kept.find(key);
        if (known != kept.end()) return known->second;
        if (kept.size() >= kMaxKept) kept.clear();
        GlyphMetrics value;
        if (Ft().Load_Char(face, code, FT_LOAD_DEFAULT) == 0)
            value.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
        value.index = Ft().Get_Char_Index(face, code);
        kept.emplace(key, value);
        return value;
    }

private:
    std::string lookUp(const std::string& fontName) {
        if (!fontName.empty()) {
            for (const std::string& candidate :
                 {fontName, fontName + ".ttf", "fonts/" + fontName, "fonts/" + fontName + ".ttf"}) {
                std::string path = ResolveRenderPath(candidate);
                if (!path.empty()) return path;
            }
            // Text widths then depend on the machine: say so once per name.
            if (mMissing.insert(fontName).second)
                Log("LabelTTF: no font '%s'; the system font stands in", fontName.c_str());
        }
        std::string system = ResolveRenderPath(LabelTTF::kSystemFontPath);
        if (system.empty()) LogError("LabelTTF: no font '%s' and no system font", fontName.c_str());
        return system;
    }

public:
    void purge() {
        for (auto& entry : mFaces) Ft().Done_Face(entry.second.face);
        mFaces.clear();
        mMissing.clear();
        mResolved.clear();
        mAdvances.clear();
    }

    ~FontLibrary() {
        purge();
        if (mLibrary) Ft().Done_FreeType(mLibrary);
    }

    // Entries past this start the caches over (a run through many fonts, sizes or characters).
    static constexpr size_t kMaxKept = 65536;

    FT_Library mLibrary = nullptr;
    std::map<std::string, Loaded> mFaces;
    std::set<std::string> mMissing;
    std::unordered_map<std::string, Resolved> mResolved;
    uint64_t mResolvedGeneration = 0;
    // Per face: character << 32 | horizontal pixels << 16 | vertical pixels.
    std::unordered_map<FT_Face, Advances> mAdvances;
};

struct Glyph {
    uint32_t code;
    float x;  // pen position of the glyph's origin on its line
    int line;
};

struct TextLayout {
    std::vector<Glyph> glyphs;
    std::vector<float> lineWidths;
    float lineHeight = 0.0f;
    float ascender = 0.0f;
    Size size;
};

// Lays the text out at the face's current size, wrapping at `wrapWidth` (0: no wrapping). Without
// `keepGlyphs` only the size and line widths are worked out (a label that is never drawn).
void Layout(FT_Face face, const std::u32string& codes, float wrapWidth, bool keepGlyphs, TextLayout* out) {
    TextLayout& layout = *out;
    layout.glyphs.clear();
    layout.lineWidths.clear();
    layout.lineHeight = std::ceil(static_cast<float>(face->size->metrics.height) / 64.0f);
    layout.ascender = std::ceil(static_cast<float>(face->size->metrics.ascender) / 64.0f);
    layout.lineWidths.push_back(0.0f);
    if (keepGlyphs) layout.glyphs.reserve(codes.size());
    size_t glyphCount = 0;
    FontLibrary::Advances& advances = FontLibrary::instance().advances(face);
    float pen = 0.0f;
    int line = 0;
    size_t lineStart = 0;
    bool hasKerning = FT_HAS_KERNING(face);
    FT_UInt previous = 0;
    for (uint32_t code : codes) {
        if (code == kNewline) {
            layout.lineWidths.back() = pen;
            layout.lineWidths.push_back(0.0f);
            pen = 0.0f;
            ++line;
            previous = 0;
            lineStart = glyphCount;
            continue;
        }
        uint32_t shown = code == kTab ? ' ' : code;
        const FontLibrary::GlyphMetrics metrics = FontLibrary::metrics(advances, face, shown);
        float advance = metrics.advance * (code == kTab ? kTabSpaces : 1);
        FT_UInt index = metrics.index;
        if (hasKerning && previous && index) {
            FT_Vector kerning;
            if (Ft().Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning) == 0)
                pen += kerning.x / 64.0f;
        }
        if (wrapWidth > 0.0f && pen + advance > wrapWidth && glyphCount > lineStart) {
            layout.lineWidths.back() = pen;
            layout.lineWidths.push_back(0.0f);
            pen = 0.0f;
            ++line;
            lineStart = glyphCount;
        }
        if (code != kTab) {
            if (keepGlyphs) layout.glyphs.push_back({shown, pen, line});
            ++glyphCount;
        }
        pen += advance;
        layout.lineWidths.back() = pen;
        previous = index;
    }
    float width = 0.0f;
    for (float w : layout.lineWidths) width = std::max(width, w);
    layout.size = Size(std::ceil(width), layout.lineHeight * static_cast<float>(layout.lineWidths.size()));
}

// Draws the rendered glyph bitmap with its top-left corner at (originX, originY) into the coverage
// image of width x height, keeping the larger value where glyphs overlap; what falls outside is cut.
void BlitGlyph(const FT_Bitmap& bitmap, int originX, int originY, int width, int height,
               std::vector<uint8_t>* coverage) {
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        int y = originY + static_cast<int>(row);
        if (y < 0 || y >= height) continue;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            int x = originX + static_cast<int>(column);
            if (x < 0 || x >= width) continue;
            uint8_t value = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column];
            uint8_t& out = (*coverage)[static_cast<size_t>(y) * width + x];
            out = std::max(out, value);
        }
    }
}

// White text with the coverage as alpha, premultiplied.
std::vector<uint8_t> CoverageToRgba(const std::vector<uint8_t>& coverage) {
    std::vector<uint8_t> rgba(coverage.size() * 4);
    for (size_t i = 0; i < coverage.size(); ++i) {
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = rgba[i * 4 + 3] = coverage[i];
    }
    return rgba;
}

bool SetSize(FT_Face face, float fontSize) {
    if (!(fontSize >= kMinFontSize && fontSize <= kMaxFontSize)) {
        LogError("LabelTTF: font size %.1f refused", fontSize);
        return false;
    }
    return Ft().Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::lround(fontSize))) == 0;
}

}  // namespace

LabelTTF::LabelTTF() = default;

LabelTTF::~LabelTTF() {
    if (mTextTexture) {
        TextureCache::instance().removeRebuilder(this);
        mTextTexture->release();
    }
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextAlignment alignment,
                           VerticalTextAlignment verticalAlignment) {
    return MakeInitialized<LabelTTF>([&](LabelTTF* label) {
        return label->initWithString(text, fontName, fontSize, dimensions, alignment, verticalAlignment);
    });
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextAlignment alignment,
                              VerticalTextAlignment verticalAlignment) {
    if (!Sprite::init()) return false;
    mText = text;
    mFontName = fontName;
    mFontSize = fontSize;
    mDimensions = dimensions;
    mAlignment = alignment;
    mVerticalAlignment = verticalAlignment;
    render();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    if (text == mText) return;
    mText = text;
    render();
}

void LabelTTF::setFontSize(float size) {
    if (size == mFontSize) return;
    mFontSize = size;
    render();
}

void LabelTTF::setFontName(const std::string& name) {
    if (name == mFontName) return;
    mFontName = name;
    render();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    mDimensions = dimensions;
    render();
}

void LabelTTF::setHorizontalAlignment(TextAlignment alignment) {
    mAlignment = alignment;
    render();
}

void LabelTTF::setVerticalAlignment(VerticalTextAlignment alignment) {
    mVerticalAlignment = alignment;
    render();
}

void LabelTTF::purgeFonts() {
    FontLibrary::instance().purge();
}

std::string LabelTTF::resolveFontPath(const std::string& fontName) {
    return FontLibrary::instance().resolve(fontName);
}

Size LabelTTF::measureText(const std::string& text, const std::string& fontName, float fontSize) {
    FT_Face face = FontLibrary::instance().face(fontName);
    if (!face || !SetSize(face, fontSize) || text.empty()) return Size();
    TextLayout layout;
    Layout(face, DecodeUtf8(text), 0.0f, false, &layout);
    return layout.size;
}

void LabelTTF::render() {
    // Labels render on the main thread only: the decoded text and its layout reuse their storage.
    static std::u32string codes;
    static TextLayout layout;
    // One very long text must not hold its storage for good.
    if (codes.capacity() > kMaxKeptCodes) {
        codes = std::u32string();
        layout = TextLayout();
    }
    DecodeUtf8(mText, &codes);
    // Set-up renders once per setter before the text arrives: an empty label needs no font.
    FT_Face face = codes.empty() ? nullptr : FontLibrary::instance().face(mFontName);
    if (!face || !SetSize(face, mFontSize)) {
        setTexture(nullptr);
        setTextureRect(Rect(0, 0, 0, 0), false, mDimensions);
        return;
    }
    // The null renderer draws nothing and keeps no pixels: the label gets its size, not its glyphs.
    const Renderer* renderer = Renderer::get();
    const bool drawn = renderer == nullptr || !renderer->isNull();
    Layout(face, codes, mDimensions.width, drawn, &layout);
    Size box(mDimensions.width > 0.0f ? mDimensions.width : layout.size.width,
             mDimensions.height > 0.0f ? mDimensions.height : layout.size.height);
    int width = std::clamp(static_cast<int>(std::ceil(box.width)), 1, kMaxTextureSide);
    int height = std::clamp(static_cast<int>(std::ceil(box.height)), 1, kMaxTextureSide);
    float top = 0.0f;  // rows down from the texture's top to the first line's top
    if (mVerticalAlignment == VerticalTextAlignment::Center)
        top = std::floor((box.height - layout.size.height) / 2);
    if (mVerticalAlignment == VerticalTextAlignment::Bottom) top = box.height - layout.size.height;

    if (!mTextTexture) {
        mTextTexture = new Texture2D();
        TextureCache::instance().addRebuilder(this);
    }
    if (!drawn) {
        mTextTexture->initWithData(nullptr, width, height, true);
        setTexture(mTextTexture);
        setTextureRect(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), false, box);
        return;
    }
    std::vector<uint8_t> coverage(static_cast<size_t>(width) * height, 0);
    for (const Glyph& glyph : layout.glyphs) {
        if (Ft().Load_Char(face, glyph.code, FT_LOAD_RENDER) != 0) continue;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
        float lineShift = 0.0f;
        float lineWidth = layout.lineWidths[static_cast<size_t>(glyph.line)];
        if (mAlignment == TextAlignment::Center) lineShift = std::floor((box.width - lineWidth) / 2.0f);
        if (mAlignment == TextAlignment::Right) lineShift = box.width - lineWidth;
        int originX = static_cast<int>(std::lround(lineShift + glyph.x)) + face->glyph->bitmap_left;
        int baseline = static_cast<int>(top + layout.lineHeight * glyph.line + layout.ascender);
        int originY = baseline - face->glyph->bitmap_top;
        BlitGlyph(bitmap, originX, originY, width, height, &coverage);
    }
    const std::vector<uint8_t> rgba = CoverageToRgba(coverage);
    mTextTexture->initWithData(rgba.data(), width, height, true);
    setTexture(mTextTexture);
    setTextureRect(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), false, box);
}

}  // namespace eng
