// Text labels drawn with FreeType from a TTF/OTF font: the system font (IPA Gothic, which covers the
// game's Japanese texts) or a named font file found through the file utilities. The text is rendered
// once per change into a texture of white premultiplied coverage, tinted by the sprite colour; its
// metrics (advances, line height) set the content size. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace eng {

enum class VerticalTextAlignment { Top, Center, Bottom };

// Its text texture lives in memory only: after a context loss the texture cache's reload has the label
// render its text again (it registers as a rebuilder while it holds one).
class LabelTTF : public Sprite, public TextureRebuilder {
public:
    // The font used for an empty or unknown font name.
    static constexpr const char* kSystemFontPath = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

    LabelTTF();
    ~LabelTTF() override;

    // A label of `text`; a font that cannot be read gives an empty label (logged), never null.
    // `dimensions` with a width wraps lines at it; with a height, the text is placed vertically in it.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions = Size(), TextAlignment alignment = TextAlignment::Left,
                            VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top);
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextAlignment alignment,
                        VerticalTextAlignment verticalAlignment);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return mText; }
    void setFontSize(float size);
    float getFontSize() const { return mFontSize; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return mFontName; }
    void setDimensions(const Size& dimensions);
    void setHorizontalAlignment(TextAlignment alignment);
    void setVerticalAlignment(VerticalTextAlignment alignment);

    // The font file a label of `fontName` reads: the named file, else the system font; "" without either.
    static std::string resolveFontPath(const std::string& fontName);
    // Width of the widest line and the height of all lines of `text` at `fontSize`, in pixels, without
    // making a label; zero when the font cannot be read.
    static Size measureText(const std::string& text, const std::string& fontName, float fontSize);

    // Closes every font read so far; a label reads its font again when it next renders. Main thread.
    static void purgeFonts();

    // Renders the text again into the same texture (the context it lived in is gone).
    void rebuildTexture() override { render(); }

private:
    void render();

    std::string mText;
    std::string mFontName;
    float mFontSize = 0.0f;
    Size mDimensions;
    TextAlignment mAlignment = TextAlignment::Left;
    VerticalTextAlignment mVerticalAlignment = VerticalTextAlignment::Top;
    Texture2D* mTextTexture = nullptr;
};

}  // namespace eng
