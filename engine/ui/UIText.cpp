// Text widgets over the engine's TTF and bitmap-font labels, and the atlas label's cut glyphs.
#include "engine/ui/UIText.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace eng::ui {

namespace {

// Builds text widgets by wrapping a renderer node (TTF label, bitmap-font label or a container of
// glyph sprites) in a Widget. Setters store or forward the new value, then call adaptRendererSize,
// which resizes a content-following widget to its natural size or otherwise runs onSizeChanged;
// both ways the renderer ends up centred. Cloning goes through createCloneInstance and
// copySpecialProperties, which replay the model's font, text and look in an order that the setters
// depend on. The UTF-8 helpers serve the text field, which keeps its real text apart from what the
// label shows.
constexpr const char* kPasswordMark = "*";

// UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80 for them and
// for no other byte.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

// Counts the bytes that start a character: "aé" is the three bytes 61 C3 A9, and A9 is skipped,
// giving 2.
size_t Utf8Length(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) {
        if (!IsContinuation(c)) ++count;
    }
    return count;
}

// Cuts just before the start byte of character number count, so a multi-byte character is never
// split. For "aéb" (61 C3 A9 62) and count 2, the byte at index 3 is reached with seen at 2, and
// the first three bytes are returned. A text with count or fewer characters comes back whole.
std::string Utf8Prefix(const std::string& text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(text[i]))) continue;
        if (seen == count) return text.substr(0, i);
        ++seen;
    }
    return text;
}

// --- TTFTextWidget ---

bool TTFTextWidget::initWithFontSize(float fontSize) {
    if (!Widget::init()) return false;
    // The label must exist before ignoreContentAdaptWithSize below, because that call measures it
    // through getContentNaturalSize.
    mLabel = LabelTTF::create("", "", fontSize);
    addRenderer(mLabel, kRendererZOrder);
    ignoreContentAdaptWithSize(true);
    return true;
}

void TTFTextWidget::setFontSize(float size) {
    mLabel->setFontSize(size);
    adaptRendererSize();
}

float TTFTextWidget::getFontSize() const {
    return mLabel->getFontSize();
}

void TTFTextWidget::setFontName(const std::string& name) {
    mLabel->setFontName(name);
    adaptRendererSize();
}

const std::string& TTFTextWidget::getFontName() const {
    return mLabel->getFontName();
}

Size TTFTextWidget::getContentNaturalSize() const {
    return mLabel->getContentSize();
}

// The base call lets child widgets with percent layout follow the new size; the label is then
// moved to the middle.
void TTFTextWidget::onSizeChanged() {
    Widget::onSizeChanged();
    mLabel->setPosition(Point(getSize().width * 0.5f, getSize().height * 0.5f));
}

std::vector<Node*> TTFTextWidget::getRenderers() const {
    return {mLabel};
}

// --- Label ---

Label* Label::create() {
    return CreateInitialized<Label>();
}

bool Label::init() {
    return initWithFontSize(kDefaultFontSize);
}

void Label::setText(const std::string& text) {
    mLabel->setString(text);
    adaptRendererSize();
}

const std::string& Label::getStringValue() const {
    return mLabel->getString();
}

// The area is also kept in mArea so that a clone can be given the same one.
void Label::setTextAreaSize(const Size& size) {
    mArea = size;
    mLabel->setDimensions(size);
    adaptRendererSize();
}

Widget* Label::createCloneInstance() const {
    return Label::create();
}

// Each setter re-fits the widget, so once the text is set the size reflects font, area and text
// together.
void Label::copySpecialProperties(const Widget* model) {
    const auto* label = static_cast<const Label*>(model);
    setFontName(label->getFontName());
    setFontSize(label->getFontSize());
    setTextAreaSize(label->mArea);
    setText(label->getStringValue());
    setColor(label->getColor());
    setOpacity(label->getOpacity());
}

// --- LabelBMFont ---

LabelBMFont* LabelBMFont::create() {
    return CreateInitialized<LabelBMFont>();
}

bool LabelBMFont::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

// Replaces the label node rather than changing its font. An empty name just drops the old label
// and returns false without logging.
bool LabelBMFont::setFntFile(const std::string& fntFile) {
    mFntFile = fntFile;
    if (mLabel != nullptr) {
        removeChild(mLabel);
        mLabel = nullptr;
    }
    if (fntFile.empty()) return false;
    mLabel = eng::LabelBMFont::create(mText, fntFile);
    addRenderer(mLabel, kRendererZOrder);
    // The new node knows nothing of the colour and opacity set on the widget earlier, so they are
    // applied again here.
    mLabel->setColor(getColor());
    mLabel->setOpacity(getOpacity());
    adaptRendererSize();
    // This check decides only the log entry and the result; the label created above stays attached
    // either way.
    if (!FileUtils::instance()->isFileExist(fntFile)) {
        LogError("GUI: bitmap font '%s' cannot be read", fntFile.c_str());
        return false;
    }
    return true;
}

// The text is remembered even without a font, and setFntFile hands it to the label it creates
// later.
void LabelBMFont::setText(const std::string& text) {
    mText = text;
    if (mLabel != nullptr) mLabel->setString(text);
    adaptRendererSize();
}

// Before a font is set there is nothing to measure; init already gets here through
// ignoreContentAdaptWithSize, so the null test is needed.
Size LabelBMFont::getContentNaturalSize() const {
    return mLabel != nullptr ? mLabel->getContentSize() : Size();
}

void LabelBMFont::onSizeChanged() {
    Widget::onSizeChanged();
    if (mLabel != nullptr) {
        mLabel->setAnchorPoint(Point(0.5f, 0.5f));
        mLabel->setPosition(Point(getSize().width * 0.5f, getSize().height * 0.5f));
    }
}

std::vector<Node*> LabelBMFont::getRenderers() const {
    return {mLabel};
}

Widget* LabelBMFont::createCloneInstance() const {
    return LabelBMFont::create();
}

void LabelBMFont::copySpecialProperties(const Widget* model) {
    const auto* label = static_cast<const LabelBMFont*>(model);
    // Set first because setFntFile builds its label from mText. The setText call below also covers
    // a model without a font.
    mText = label->mText;
    if (!label->mFntFile.empty()) setFntFile(label->mFntFile);
    setText(label->mText);
    setColor(label->getColor());
    setOpacity(label->getOpacity());
}

// --- LabelAtlas ---

LabelAtlas* LabelAtlas::create() {
    return CreateInitialized<LabelAtlas>();
}

bool LabelAtlas::init() {
    if (!Widget::init()) return false;
    // As with the TTF label, the container has to exist before the size is first adapted.
    mGlyphs = Node::create();
    addRenderer(mGlyphs, kRendererZOrder);
    ignoreContentAdaptWithSize(true);
    return true;
}

bool LabelAtlas::setProperty(const std::string& text, const std::string& charMap, int itemWidth,
                             int itemHeight, const std::string& startChar) {
    mText = text;
    mCharMap = charMap;
    mItemWidth = itemWidth;
    mItemHeight = itemHeight;
    // Only the first byte of startChar counts; an empty string means the map starts at '0'.
    mStartChar = startChar.empty() ? '0' : startChar[0];
    // Rebuilding asks the cache to load the map, so the lookup that follows tells whether the
    // picture is there.
    rebuild();
    if (TextureCache::instance().textureForKey(charMap) == nullptr) {
        LogError("GUI: character map '%s' cannot be loaded", charMap.c_str());
        return false;
    }
    return true;
}

void LabelAtlas::setStringValue(const std::string& text) {
    mText = text;
    rebuild();
}

// Throws away the old glyph sprites and cuts new ones. It must run after a change to the text,
// map, cell size or start character, since the sprites hold none of these themselves.
void LabelAtlas::rebuild() {
    mGlyphs->removeAllChildren();
    Texture2D* texture = mCharMap.empty() ? nullptr : TextureCache::instance().addImage(mCharMap);
    const bool usable = texture != nullptr && mItemWidth > 0 && mItemHeight > 0;
    // Without a texture or with a cell size of zero or less, columns stays 0: this avoids a
    // division by zero and keeps the loop from running.
    const int columns = usable ? static_cast<int>(texture->getContentSize().width) / mItemWidth : 0;
    const int rows = usable ? static_cast<int>(texture->getContentSize().height) / mItemHeight : 0;
    for (size_t i = 0; i < mText.size() && columns > 0; ++i) {
        // The unsigned casts keep bytes above 127 from turning negative. With 12x16 cells, ten
        // columns and start '0', 'A' gives 65 - 48 = 17, which is column 7, row 1, so the cell
        // starts at (84, 16).
        const int index = static_cast<unsigned char>(mText[i]) - static_cast<unsigned char>(mStartChar);
        if (index < 0 || index >= columns * rows) continue;
        const Rect cell(static_cast<float>(index % columns * mItemWidth),
                        static_cast<float>(index / columns * mItemHeight), static_cast<float>(mItemWidth),
                        static_cast<float>(mItemHeight));
        Sprite* glyph = Sprite::createWithTexture(texture, cell);
        glyph->setAnchorPoint(Point());
        // The slot comes from the position in the text, not from the number of glyphs made, so a
        // skipped character leaves a gap one cell wide.
        glyph->setPosition(Point(static_cast<float>(i) * mItemWidth, 0.0f));
        glyph->setColor(getColor());
        glyph->setOpacity(getOpacity());
        mGlyphs->addChild(glyph);
    }
    // The width counts skipped characters too: "1 2" with 12-wide cells measures 36.
    mGlyphs->setContentSize(
        Size(static_cast<float>(mText.size()) * mItemWidth, static_cast<float>(mItemHeight)));
    adaptRendererSize();
}

Size LabelAtlas::getContentNaturalSize() const {
    return mGlyphs->getContentSize();
}

void LabelAtlas::onSizeChanged() {
    Widget::onSizeChanged();
    mGlyphs->setAnchorPoint(Point(0.5f, 0.5f));
    mGlyphs->setPosition(Point(getSize().width * 0.5f, getSize().height * 0.5f));
}

Widget* LabelAtlas::createCloneInstance() const {
    return LabelAtlas::create();
}

void LabelAtlas::copySpecialProperties(const Widget* model) {
    const auto* label = static_cast<const LabelAtlas*>(model);
    // Colour and opacity come before rebuild, which reads them for the new sprites.
    setColor(label->getColor());
    setOpacity(label->getOpacity());
    mText = label->mText;
    mCharMap = label->mCharMap;
    mItemWidth = label->mItemWidth;
    mItemHeight = label->mItemHeight;
    mStartChar = label->mStartChar;
    rebuild();
}

// --- TextField ---

TextField* TextField::create() {
    return CreateInitialized<TextField>();
}

bool TextField::init() {
    if (!initWithFontSize(kDefaultFontSize)) return false;
    setTouchEnabled(true);
    return true;
}

// The cut text is what gets stored, so raising the limit later does not bring the rest back. A
// negative limit acts as 0. The conditional yields a separate string, which matters because the
// limit setters pass mText itself.
void TextField::setText(const std::string& text) {
    mText = mMaxLengthEnabled ? Utf8Prefix(text, static_cast<size_t>(std::max(mMaxLength, 0))) : text;
    updateLabel();
}

void TextField::setPlaceHolder(const std::string& text) {
    mPlaceHolder = text;
    updateLabel();
}

// Chooses what the label shows without touching mText. The mask has one mark per character, not
// per byte, so "aé" becomes "**"; the placeholder is shown unmasked.
void TextField::updateLabel() {
    std::string shown = mText;
    if (mPassword) {
        shown.clear();
        for (size_t i = 0; i < Utf8Length(mText); ++i) shown += kPasswordMark;
    }
    mLabel->setString(mText.empty() ? mPlaceHolder : shown);
    adaptRendererSize();
}

void TextField::setMaxLengthEnabled(bool enabled) {
    mMaxLengthEnabled = enabled;
    // Setting the current text again applies the limit to it at once.
    setText(mText);
}

void TextField::setMaxLength(int length) {
    mMaxLength = length;
    setText(mText);
}

void TextField::setPasswordEnabled(bool enabled) {
    mPassword = enabled;
    updateLabel();
}

Widget* TextField::createCloneInstance() const {
    return TextField::create();
}

void TextField::copySpecialProperties(const Widget* model) {
    const auto* field = static_cast<const TextField*>(model);
    setFontName(field->getFontName());
    setFontSize(field->getFontSize());
    // Limit, password mode and placeholder are assigned directly, so that the setText below
    // applies them all in a single update.
    mMaxLengthEnabled = field->mMaxLengthEnabled;
    mMaxLength = field->mMaxLength;
    mPassword = field->mPassword;
    mPlaceHolder = field->mPlaceHolder;
    setText(field->mText);
    // Comes last so that a content-following copy is measured with its final font and text.
    copySizing(field);
}

}  // namespace eng::ui
