/*
 * Parses bitmap-font text into glyph and kerning tables and lays UTF-8 strings out from them as
 * sprites cut from a single atlas texture. loadFile parses a font on first request and shares the
 * result through a cache keyed by path, and a label retains what it gets. Creating a label or
 * changing its text, alignment or width runs the same full layout: decode to code points, place
 * glyphs along a pen with kerning and wrapping, then align the lines and position the sprites.
 * Sprites are matched by character index, so a new layout reuses those of the last one.
 */
#include "engine/render/LabelBMFont.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/io/ResourceName.h"
#include "engine/render/RenderFiles.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;
constexpr uint32_t kNewline = '\n';
constexpr uint32_t kSpace = ' ';
// One past the largest character code a font line may name.
constexpr double kCodeLimit = 4294967296.0;

// Built on first use and shared by all labels; keys are the paths exactly as given to loadFile.
Dictionary& ConfigurationCache() {
    static Dictionary cache;
    return cache;
}

// key=value pairs of one .fnt line; values may be quoted.
std::unordered_map<std::string, std::string> ReadPairs(const std::string& line) {
    std::unordered_map<std::string, std::string> pairs;
    // Starting at the first space skips the line's tag, so "char id=65 x=2" gives id and x only,
    // and a line without a space gives no pairs.
    size_t i = line.find(' ');
    while (i != std::string::npos && i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t equals = line.find('=', i);
        if (equals == std::string::npos) break;
        std::string key = line.substr(i, equals - i);
        size_t start = equals + 1;
        std::string value;
        if (start < line.size() && line[start] == '"') {
            size_t close = line.find('"', start + 1);
            // An unclosed quote takes the rest of the line; i then lands past the end, which stops
            // the loop.
            if (close == std::string::npos) close = line.size();
            value = line.substr(start + 1, close - start - 1);
            i = close + 1;
        } else {
            size_t end = line.find(' ', start);
            if (end == std::string::npos) end = line.size();
            value = line.substr(start, end - start);
            i = end;
        }
        pairs[key] = value;
    }
    return pairs;
}

// Leaves `out` untouched on failure, so a caller's default stands. Text after the number is
// ignored: "12px" reads as 12.
bool ReadNumber(const std::unordered_map<std::string, std::string>& pairs, const char* key, float* out) {
    auto found = pairs.find(key);
    if (found == pairs.end()) return false;
    char* end = nullptr;
    double value = std::strtod(found->second.c_str(), &end);
    if (end == found->second.c_str()) return false;
    *out = static_cast<float>(value);
    return true;
}

// A character code (glyph id, kerning pair member): false unless the value is a number in 0..2^32-1,
// as a cast of anything else to uint32_t is undefined. Read as double so large codes keep every digit.
bool ReadCode(const std::unordered_map<std::string, std::string>& pairs, const char* key, uint32_t* out) {
    auto found = pairs.find(key);
    if (found == pairs.end()) return false;
    char* end = nullptr;
    const double value = std::strtod(found->second.c_str(), &end);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (end == found->second.c_str() || !(value >= 0.0 && value < kCodeLimit)) return false;
    *out = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    DecodeUtf8(text, &out);
    return out;
}

void DecodeUtf8(const std::string& text, std::u32string* codes) {
    std::u32string& out = *codes;
    out.clear();
    // A code point takes at least one byte, so the byte count is always enough room.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<uint8_t>(text[i]);
        // Count of continuation bytes told by the lead byte's high bits; -1 for a stray
        // continuation byte or a lead of 0xF8 and up.
        int extra = byte < 0x80           ? 0
                    : (byte >> 5) == 0x6  ? 1
                    : (byte >> 4) == 0xE  ? 2
                    : (byte >> 3) == 0x1E ? 3
                                          : -1;
        // The last continuation byte, at i + extra, must lie inside the text. The added 1 makes
        // the test never hold for a single-byte character.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 continuation bytes.
        // E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
        uint32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(kReplacement);
            // Skips the lead byte alone, so the bytes after it are decoded afresh: E2 41 42 gives
            // U+FFFD, 'A', 'B'.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
}

bool BMFontConfiguration::initWithText(const std::string& text, const std::string& fntPath) {
    std::istringstream lines(text);
    std::string line;
    bool haveCommon = false;
    std::string page;
    size_t slash = fntPath.rfind('/');
    // Keeps the trailing slash so the page name can be appended directly; empty when the path has
    // no folder.
    std::string directory = slash == std::string::npos ? std::string() : fntPath.substr(0, slash + 1);
    while (std::getline(lines, line)) {
        // getline removes only the newline; in a CRLF file the '\r' would otherwise stick to the
        // last unquoted value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto pairs = ReadPairs(line);
        if (line.rfind("common ", 0) == 0) {
            haveCommon = ReadNumber(pairs, "lineHeight", &mCommonHeight) && mCommonHeight > 0.0f;
        } else if (line.rfind("page ", 0) == 0) {
            float id = -1.0f;
            // Only page 0 supplies the atlas. A page line without a file leaves the name empty,
            // which the check after the loop refuses.
            if (ReadNumber(pairs, "id", &id) && id == 0.0f) page = pairs["file"];
        } else if (line.rfind("char ", 0) == 0) {
            uint32_t id;
            float x, y, w, h;
            BMFontGlyph glyph;
            // One bad glyph line fails the whole font. The offsets are read apart from these
            // because they are optional and default to 0.
            if (!ReadCode(pairs, "id", &id) || !ReadNumber(pairs, "x", &x) || !ReadNumber(pairs, "y", &y) ||
                !ReadNumber(pairs, "width", &w) || !ReadNumber(pairs, "height", &h) ||
                !ReadNumber(pairs, "xadvance", &glyph.xAdvance) || w < 0 || h < 0) {
                LogError("BMFont: '%s': bad char line '%s'", fntPath.c_str(), line.c_str());
                return false;
            }
            ReadNumber(pairs, "xoffset", &glyph.xOffset);
            ReadNumber(pairs, "yoffset", &glyph.yOffset);
            glyph.rect = Rect(x, y, w, h);
            mGlyphs[id] = glyph;
        } else if (line.rfind("kerning ", 0) == 0) {
            uint32_t first, second;
            float amount;
            if (!ReadNumber(pairs, "amount", &amount)) continue;
            // One bad pair costs only its own kerning, not the font.
            if (!ReadCode(pairs, "first", &first) || !ReadCode(pairs, "second", &second)) {
                LogError("BMFont: '%s': kerning pair out of range skipped: '%s'", fntPath.c_str(),
                         line.c_str());
                continue;
            }
            mKernings[{first, second}] = amount;
        }
    }
    if (!haveCommon || page.empty() || mGlyphs.empty()) {
        LogError("BMFont: '%s' lacks a common line height, a page 0 picture or glyphs", fntPath.c_str());
        return false;
    }
    // The page name comes from the font's own text, so it is checked before being joined to the
    // folder.
    if (!IsSafeResourceName(page, "BMFont page")) {
        LogError("BMFont: '%s' names a page picture outside its folder", fntPath.c_str());
        return false;
    }
    mAtlasName = directory + page;
    return true;
}

// The pointer is borrowed: the creation reference is released once the cache has the object, so a
// caller keeping it past purgeCache must retain it. Failures are not cached, and the next call
// reads the file again.
BMFontConfiguration* BMFontConfiguration::loadFile(const std::string& fntPath) {
    if (auto* cached = static_cast<BMFontConfiguration*>(ConfigurationCache().objectForKey(fntPath)))
        return cached;
    std::vector<uint8_t> bytes;
    if (!ReadRenderFile(fntPath, &bytes)) return nullptr;
    auto* configuration = new BMFontConfiguration();
    if (!configuration->initWithText(std::string(bytes.begin(), bytes.end()), fntPath)) {
        configuration->release();
        return nullptr;
    }
    ConfigurationCache().setObject(configuration, fntPath);
    configuration->release();
    return configuration;
}

void BMFontConfiguration::purgeCache() {
    ConfigurationCache().removeAllObjects();
}

// The pointer refers into the glyph table and lasts no longer than the configuration.
const BMFontGlyph* BMFontConfiguration::findGlyph(uint32_t codePoint) const {
    auto found = mGlyphs.find(codePoint);
    return found == mGlyphs.end() ? nullptr : &found->second;
}

// Pairs are ordered, so "AV" and "VA" are separate entries; an unlisted pair gives 0.
float BMFontConfiguration::getKerning(uint32_t first, uint32_t second) const {
    auto found = mKernings.find({first, second});
    return found == mKernings.end() ? 0.0f : found->second;
}

LabelBMFont::LabelBMFont() = default;

LabelBMFont::~LabelBMFont() {
    if (mConfiguration) mConfiguration->release();
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment) {
    return MakeInitialized<LabelBMFont>(
        [&](LabelBMFont* label) { return label->initWithString(text, fntFile, width, alignment); });
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment) {
    mConfiguration = BMFontConfiguration::loadFile(fntFile);
    Texture2D* texture = nullptr;
    if (mConfiguration) {
        // Keeps the font alive for this label when the cache is purged; the destructor gives the
        // reference back.
        mConfiguration->retain();
        texture = TextureCache::instance().addImage(mConfiguration->getAtlasName());
    }
    if (!SpriteBatchNode::initWithTexture(texture, static_cast<unsigned>(text.size()))) return false;
    mFntFile = fntFile;
    mWidth = width;
    mAlignment = alignment;
    setAnchorPoint(Point(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // Comes last because it lays out at once, using the font, width and alignment set above.
    setString(text);
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    mText = text;
    layout();
}

void LabelBMFont::setAlignment(TextAlignment alignment) {
    mAlignment = alignment;
    layout();
}

void LabelBMFont::setWidth(float width) {
    mWidth = width;
    layout();
}

void LabelBMFont::layout() {
    // Hides every sprite first; the final loop shows those still needed. Sprites left over from a
    // longer text stay as hidden children for later reuse.
    for (Node* child : getChildren()) child->setVisible(false);
    if (!mConfiguration || !mTexture) {
        setContentSize(Size());
        return;
    }
    const std::u32string codes = DecodeUtf8(mText);
    struct Placed {
        // Position in the decoded text, also the sprite's tag; newlines and skipped characters
        // leave gaps in the sequence.
        size_t index;
        const BMFontGlyph* glyph;
        // Left edge of the glyph, xOffset included, before the alignment shift.
        float x;
        int line;
    };
    std::vector<Placed> placed;
    // Holds one entry per line, so its size stays at line + 1 and back() is the current line.
    std::vector<float> lineWidths(1, 0.0f);
    float penX = 0.0f;
    int line = 0;
    size_t lineStart = 0;  // first entry of `placed` on the current line
    // 0 means no preceding glyph, as at the start of the text or after a newline, and turns
    // kerning off.
    uint32_t previous = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        uint32_t code = codes[i];
        if (code == kNewline) {
            ++line;
            lineWidths.push_back(0.0f);
            penX = 0.0f;
            previous = 0;
            lineStart = placed.size();
            continue;
        }
        const BMFontGlyph* glyph = mConfiguration->findGlyph(code);
        if (!glyph) {
            LogError("LabelBMFont: '%s' has no glyph for U+%04X", mFntFile.c_str(), code);
            // A skipped character neither moves the pen nor becomes `previous`, so its neighbours
            // are kerned as if adjacent.
            continue;
        }
        if (glyph->rect.getMaxX() > mTexture->getPixelsWide() ||
            glyph->rect.getMaxY() > mTexture->getPixelsHigh()) {
            LogError("LabelBMFont: '%s': glyph U+%04X lies outside its picture", mFntFile.c_str(), code);
            continue;
        }
        float kerning = previous ? mConfiguration->getKerning(previous, code) : 0.0f;
        // The last condition keeps at least one glyph on a line, so a glyph wider than the limit
        // is placed anyway instead of leaving an empty line before it.
        if (mWidth > 0.0f && penX + kerning + glyph->xAdvance > mWidth && placed.size() > lineStart) {
            // Wrap after the last space of the line when there is one, else before this character.
            size_t breakAt = placed.size();
            for (size_t k = placed.size(); k > lineStart; --k) {
                if (codes[placed[k - 1].index] == kSpace) {
                    breakAt = k;
                    break;
                }
            }
            // Taking xOffset off gives the pen position of the first glyph to move. With advances
            // of 10 and a width of 45, "ab cd" overflows at 'd': the break falls after the space,
            // shift is 30, 'c' moves to 0 on the next line and the pen goes from 40 to 10. If the
            // space was the last glyph placed, nothing moves and the pen restarts at 0.
            float shift = breakAt < placed.size() ? placed[breakAt].x - placed[breakAt].glyph->xOffset : 0.0f;
            lineWidths.back() = breakAt < placed.size() ? shift : penX;
            ++line;
            lineWidths.push_back(0.0f);
            for (size_t k = breakAt; k < placed.size(); ++k) {
                placed[k].x -= shift;
                placed[k].line = line;
            }
            penX = breakAt < placed.size() ? penX - shift : 0.0f;
            kerning = 0.0f;
            // Later searches for a space must not reach back past this break.
            lineStart = breakAt;
        }
        penX += kerning;
        placed.push_back({i, glyph, penX + glyph->xOffset, line});
        penX += glyph->xAdvance;
        lineWidths.back() = penX;
        previous = code;
    }
    const float lineHeight = mConfiguration->getCommonHeight();
    const float height = lineHeight * static_cast<float>(lineWidths.size());
    float width = mWidth;
    // Without a wrap width the widest line sets the box that lines are aligned in.
    if (width <= 0.0f) {
        for (float w : lineWidths) width = std::max(width, w);
    }
    for (const Placed& p : placed) {
        float lineShift = 0.0f;
        if (mAlignment == TextAlignment::Center) lineShift = (width - lineWidths[p.line]) / 2.0f;
        if (mAlignment == TextAlignment::Right) lineShift = width - lineWidths[p.line];
        int tag = static_cast<int>(p.index);
        auto* sprite = static_cast<Sprite*>(getChildByTag(tag));
        if (!sprite) {
            sprite = Sprite::createWithTexture(mTexture, p.glyph->rect);
            SpriteBatchNode::addChild(sprite, 0, tag);
        } else {
            sprite->setTextureRect(p.glyph->rect);
        }
        sprite->setVisible(true);
        sprite->setAnchorPoint(Point(0.5f, 0.5f));
        float top = height - lineHeight * static_cast<float>(p.line) - p.glyph->yOffset;
        // The anchor is the sprite's middle, hence the half sizes.
        sprite->setPosition(
            Point(lineShift + p.x + p.glyph->rect.size.width / 2.0f, top - p.glyph->rect.size.height / 2.0f));
        // Hands over the label's current opacity and colour, which a newly made sprite has not yet
        // received.
        sprite->updateDisplayedOpacity(getDisplayedOpacity());
        sprite->updateDisplayedColor(getDisplayedColor());
    }
    // Empty text still counts as one line above, so its height is forced to 0; a set wrap width is
    // kept.
    setContentSize(Size(width, codes.empty() ? 0.0f : height));
}

}  // namespace eng
