// Text widgets: the text label (TTF), the bitmap-font label, the atlas label (digits cut from a
// character-map picture) and the text field (placeholder shown while empty, optional maximum length).
#pragma once

#include "engine/ui/Widget.h"

namespace eng {
class LabelBMFont;
class LabelTTF;
}  // namespace eng

namespace eng::ui {

// What the text label and the text field share: one TTF label centred in the widget, whose font
// changes re-fit a widget that follows its text.
class TTFTextWidget : public Widget {
public:
    void setFontSize(float size);
    float getFontSize() const;
    void setFontName(const std::string& name);
    const std::string& getFontName() const;
    // The label that shows the text (a text field shows its placeholder there while empty).
    LabelTTF* getLabelRenderer() const { return mLabel; }

protected:
    bool initWithFontSize(float fontSize);
    void onSizeChanged() override;
    Size getContentNaturalSize() const override;
    std::vector<Node*> getRenderers() const override;

    LabelTTF* mLabel = nullptr;
};

class Label : public TTFTextWidget {
public:
    static constexpr WidgetKind kKind = WidgetKind::Label;
    static constexpr float kDefaultFontSize = 10.0f;

    static Label* create();
    bool init() override;
    WidgetKind getKind() const override { return kKind; }
    std::string getDescription() const override { return "Label"; }

    void setText(const std::string& text);
    const std::string& getStringValue() const;
    // A non-zero area wraps and places the text inside it.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return mArea; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    Size mArea;
};

class LabelBMFont : public Widget {
public:
    static constexpr WidgetKind kKind = WidgetKind::LabelBMFont;

    static LabelBMFont* create();
    bool init() override;
    WidgetKind getKind() const override { return kKind; }
    std::string getDescription() const override { return "LabelBMFont"; }

    // False (logged) when the font cannot be read; the label is then empty.
    bool setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return mFntFile; }
    void setText(const std::string& text);
    const std::string& getStringValue() const { return mText; }
    // The glyph container (null until a font is set); its children are the glyph sprites.
    eng::LabelBMFont* getLabelRenderer() const { return mLabel; }

protected:
    void onSizeChanged() override;
    Size getContentNaturalSize() const override;
    std::vector<Node*> getRenderers() const override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    eng::LabelBMFont* mLabel = nullptr;
    std::string mFntFile;
    std::string mText;
};

class LabelAtlas : public Widget {
public:
    static constexpr WidgetKind kKind = WidgetKind::LabelAtlas;

    static LabelAtlas* create();
    bool init() override;
    WidgetKind getKind() const override { return kKind; }
    std::string getDescription() const override { return "LabelAtlas"; }

    // `charMap` holds cells of itemWidth x itemHeight, left to right, top to bottom, the first one
    // showing `startChar`. Characters outside the map are left blank. False (logged) for a missing map.
    bool setProperty(const std::string& text, const std::string& charMap, int itemWidth, int itemHeight,
                     const std::string& startChar);
    void setStringValue(const std::string& text);
    const std::string& getStringValue() const { return mText; }
    const std::string& getCharMapFile() const { return mCharMap; }

protected:
    void onSizeChanged() override;
    Size getContentNaturalSize() const override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    void rebuild();

    Node* mGlyphs = nullptr;
    std::string mText;
    std::string mCharMap;
    int mItemWidth = 0;
    int mItemHeight = 0;
    char mStartChar = '0';
};

class TextField : public TTFTextWidget {
public:
    static constexpr WidgetKind kKind = WidgetKind::TextField;
    static constexpr float kDefaultFontSize = 20.0f;

    static TextField* create();
    bool init() override;
    WidgetKind getKind() const override { return kKind; }
    std::string getDescription() const override { return "TextField"; }

    // With a maximum length on, longer texts are cut to that many characters (UTF-8 aware).
    void setText(const std::string& text);
    const std::string& getStringValue() const { return mText; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return mPlaceHolder; }
    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled() const { return mMaxLengthEnabled; }
    void setMaxLength(int length);
    int getMaxLength() const { return mMaxLength; }
    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const { return mPassword; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    void updateLabel();

    std::string mText;
    std::string mPlaceHolder;
    bool mMaxLengthEnabled = false;
    int mMaxLength = 0;
    bool mPassword = false;
};

// The first `count` UTF-8 characters of `text`.
std::string Utf8Prefix(const std::string& text, size_t count);
size_t Utf8Length(const std::string& text);

}  // namespace eng::ui
