// Bitmap-font labels: the text (.fnt) form of bitmap font configurations (glyph rectangles, offsets,
// advances, kernings, line height, atlas picture), a cache of them, and a label that lays UTF-8 text out
// as one glyph sprite per character. Each glyph sprite is a child tagged with its character's index in
// the text (code points, newlines counted); text metrics set the content size.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/base/Ref.h"
#include "engine/render/SpriteBatchNode.h"

namespace eng {

struct BMFontGlyph {
    Rect rect;  // in atlas pixels
    float xOffset = 0.0f;
    float yOffset = 0.0f;  // down from the line's top
    float xAdvance = 0.0f;
};

class BMFontConfiguration : public Ref {
public:
    // Parses .fnt text; `fntPath` places the atlas picture next to it. False (logged) on bad text.
    bool initWithText(const std::string& text, const std::string& fntPath);

    // The configuration of the file, loaded once and cached; null (logged) when it cannot be read.
    static BMFontConfiguration* loadFile(const std::string& fntPath);
    // Drops every cached configuration.
    static void purgeCache();

    const std::string& getAtlasName() const { return mAtlasName; }
    float getCommonHeight() const { return mCommonHeight; }
    const BMFontGlyph* findGlyph(uint32_t codePoint) const;
    float getKerning(uint32_t first, uint32_t second) const;
    size_t getGlyphCount() const { return mGlyphs.size(); }

private:
    std::string mAtlasName;
    float mCommonHeight = 0.0f;
    std::unordered_map<uint32_t, BMFontGlyph> mGlyphs;
    std::map<std::pair<uint32_t, uint32_t>, float> mKernings;
};

enum class TextAlignment { Left, Center, Right };

class LabelBMFont : public SpriteBatchNode {
public:
    LabelBMFont();
    ~LabelBMFont() override;

    // A label of `text` in the font; a font that cannot be read gives an empty label (logged), never null.
    // `width` > 0 wraps lines at that width (at spaces where there are any, else at any character).
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0.0f,
                               TextAlignment alignment = TextAlignment::Left);
    bool initWithString(const std::string& text, const std::string& fntFile, float width,
                        TextAlignment alignment);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return mText; }
    void setAlignment(TextAlignment alignment);
    void setWidth(float width);
    const std::string& getFntFile() const { return mFntFile; }

private:
    void layout();

    std::string mText;
    std::string mFntFile;
    float mWidth = 0.0f;
    TextAlignment mAlignment = TextAlignment::Left;
    BMFontConfiguration* mConfiguration = nullptr;
};

// Code points of UTF-8 text; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);
// The same into `out` (emptied first), which keeps its storage for the next text.
void DecodeUtf8(const std::string& text, std::u32string* out);

}  // namespace eng
