// The native text input stand-in: settings, filtered typing and the delegate calls.
#include "engine/ui/EditBox.h"

#include <cctype>

#include "engine/render/LabelTTF.h"
#include "engine/ui/UIText.h"

namespace eng::ui {

namespace {

constexpr const char* kPasswordMark = "*";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

EditBox* EditBox::create(const Size& size, Node* background) {
    return MakeInitialized<EditBox>([&](EditBox* box) { return box->initWithSize(size, background); });
}

bool EditBox::initWithSize(const Size& size, Node* background) {
    if (!Widget::init()) return false;
    mBackground = background;
    if (mBackground != nullptr) addRenderer(mBackground, kRendererZOrder);
    mLabel = LabelTTF::create("", "", kDefaultFontSize);
    mLabel->setAnchorPoint(Point(0.0f, 0.5f));
    addRenderer(mLabel, kRendererZOrder + 1);
    setTouchEnabled(true);
    setSize(size);
    return true;
}

// Either part may be null: the background is optional, and the label is made partway through
// initWithSize(). For a size of 200 x 40 the background is centred at (100, 20) and the label's
// left edge sits at (0, 20).
void EditBox::onSizeChanged() {
    Widget::onSizeChanged();
    if (mBackground != nullptr) {
        mBackground->setAnchorPoint(Point(0.5f, 0.5f));
        mBackground->setPosition(Point(getSize().width * 0.5f, getSize().height * 0.5f));
        mBackground->setContentSize(getSize());
    }
    if (mLabel != nullptr) mLabel->setPosition(Point(0.0f, getSize().height * 0.5f));
}

// A limit of zero or less means none. Unlike insertText(), this applies no input mode or capitals
// and does not tell the delegate.
void EditBox::setText(const std::string& text) {
    mText = mMaxLength > 0 ? Utf8Prefix(text, static_cast<size_t>(mMaxLength)) : text;
    updateLabel();
}

void EditBox::setPlaceHolder(const std::string& text) {
    mPlaceHolder = text;
    updateLabel();
}

void EditBox::setFont(const std::string& name, int size) {
    mFontName = name;
    mFontSize = size;
    mLabel->setFontName(name);
    mLabel->setFontSize(static_cast<float>(size));
}

void EditBox::setFontColor(const Color3B& color) {
    mFontColor = color;
    updateLabel();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    mPlaceholderColor = color;
    updateLabel();
}

void EditBox::setMaxLength(int length) {
    mMaxLength = length;
    // Cuts text that is already longer than the new limit.
    setText(mText);
}

void EditBox::setInputFlag(EditBoxInputFlag flag) {
    mInputFlag = flag;
    updateLabel();
}

void EditBox::updateLabel() {
    if (mText.empty()) {
        mLabel->setString(mPlaceHolder);
        mLabel->setColor(mPlaceholderColor);
        return;
    }
    std::string shown = mText;
    if (mInputFlag == EditBoxInputFlag::Password) {
        shown.clear();
        // One mark per character, not per byte, so a multi-byte character shows as a single mark.
        for (size_t i = 0; i < Utf8Length(mText); ++i) shown += kPasswordMark;
    }
    mLabel->setString(shown);
    mLabel->setColor(mFontColor);
}

// Judges one single-byte character against `text`, the content before it: in Decimal mode a '.' is
// accepted after "1" but refused after "1.5".
bool EditBox::accepts(const std::string& text, char c) const {
    switch (mInputMode) {
        case EditBoxInputMode::Numeric:
            return IsDigit(c);
        case EditBoxInputMode::Decimal:
            return IsDigit(c) || (c == '.' && text.find('.') == std::string::npos);
        case EditBoxInputMode::PhoneNumber:
            return IsDigit(c) || c == '+' || c == '-' || c == '*' || c == '#' || c == ' ' || c == '(' ||
                   c == ')';
        case EditBoxInputMode::SingleLine:
        case EditBoxInputMode::EmailAddress:
        case EditBoxInputMode::Url:
            return c != '\n' && c != '\r';
        case EditBoxInputMode::Any:
            return true;
    }
    return true;
}

void EditBox::beginEditing() {
    if (mEditing) return;
    mEditing = true;
    if (mDelegate != nullptr) mDelegate->editBoxEditingDidBegin(this);
}

// Builds the result in `next`, so the filter and the capitals see what this same call already let
// in. In Decimal mode, typing "a.5.2" after "1" gives "1.52": the letter and the second point are
// dropped.
void EditBox::insertText(const std::string& typed) {
    std::string next = mText;
    for (char c : typed) {
        // Multi-byte characters pass every mode but the digit ones.
        const bool multiByte = (static_cast<unsigned char>(c) & 0x80) != 0;
        const bool digitsOnly = mInputMode == EditBoxInputMode::Numeric ||
                                mInputMode == EditBoxInputMode::Decimal ||
                                mInputMode == EditBoxInputMode::PhoneNumber;
        // Every byte of a multi-byte UTF-8 character has its high bit set, so the digit modes drop
        // such a character whole.
        if (multiByte ? digitsOnly : !accepts(next, c)) continue;
        char put = c;
        const bool letter = !multiByte && std::isalpha(static_cast<unsigned char>(c));
        if (letter) {
            // If there are only spaces, find_last_not_of gives npos and npos + 1 wraps to 0,
            // leaving an empty string, which counts as a sentence start. "Hi. " trims to "Hi.", so
            // the next letter starts a sentence too.
            const std::string trimmed = next.substr(0, next.find_last_not_of(' ') + 1);
            const bool sentenceStart =
                trimmed.empty() || trimmed.back() == '.' || trimmed.back() == '!' || trimmed.back() == '?';
            const bool wordStart = next.empty() || next.back() == ' ';
            if (mInputFlag == EditBoxInputFlag::InitialCapsAllCharacters ||
                (mInputFlag == EditBoxInputFlag::InitialCapsSentence && sentenceStart) ||
                (mInputFlag == EditBoxInputFlag::InitialCapsWord && wordStart)) {
                put = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
        next += put;
    }
    if (mMaxLength > 0) next = Utf8Prefix(next, static_cast<size_t>(mMaxLength));
    // Typing into a full box or typing only refused characters ends here, without a delegate call.
    if (next == mText) return;
    mText = next;
    changed();
}

void EditBox::deleteBackward() {
    if (mText.empty()) return;
    mText = Utf8Prefix(mText, Utf8Length(mText) - 1);
    changed();
}

// A delegate may call setText() from its callback without looping, since that does not lead back
// here.
void EditBox::changed() {
    updateLabel();
    if (mDelegate != nullptr) mDelegate->editBoxTextChanged(this, mText);
}

void EditBox::pressReturn() {
    if (!mEditing) return;
    mEditing = false;
    // Keeps the box alive if a delegate call drops the last other reference. mDelegate is tested
    // before each call because the first may change it.
    retain();
    if (mDelegate != nullptr) mDelegate->editBoxEditingDidEnd(this);
    if (mDelegate != nullptr) mDelegate->editBoxReturn(this);
    release();
}

void EditBox::onTouchEnded(const Point& world) {
    // Worked out before the base handler runs, as that may change the pressed state.
    const bool tapped = isPressed() && hitTest(world) && isReachableAt(world);
    retain();
    Widget::onTouchEnded(world);
    if (tapped) beginEditing();
    release();
}

}  // namespace eng::ui
