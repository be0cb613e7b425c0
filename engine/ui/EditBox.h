// The stand-in for the platform's native text input: a widget that keeps a text with its settings
// (maximum length, input mode and flag, return-key type, placeholder, font) and tells a delegate when
// editing begins, the text changes, editing ends and return is pressed. There is no keyboard: a tap
// (or beginEditing) opens editing, and the host or a test types with insertText and presses return.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace eng {
class LabelTTF;
}

namespace eng::ui {

enum class EditBoxInputMode {
    Any = 0,
    EmailAddress = 1,
    Numeric = 2,
    PhoneNumber = 3,
    Url = 4,
    Decimal = 5,
    SingleLine = 6,
};

enum class EditBoxInputFlag {
    Password = 0,
    Sensitive = 1,
    InitialCapsWord = 2,
    InitialCapsSentence = 3,
    InitialCapsAllCharacters = 4,
};

enum class KeyboardReturnType { Default = 0, Done = 1, Send = 2, Search = 3, Go = 4 };

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* editBox) {}
    virtual void editBoxEditingDidEnd(EditBox* editBox) {}
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) {}
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

class EditBox : public Widget {
public:
    static constexpr float kDefaultFontSize = 20.0f;

    // A box of `size`; `background` (any node, may be null) is stretched under the text.
    static EditBox* create(const Size& size, Node* background = nullptr);
    bool initWithSize(const Size& size, Node* background);
    std::string getDescription() const override { return "EditBox"; }

    // Sets the text as given (cut to the maximum length), without delegate calls.
    void setText(const std::string& text);
    const std::string& getText() const { return mText; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return mPlaceHolder; }
    void setFont(const std::string& name, int size);
    const std::string& getFontName() const { return mFontName; }
    int getFontSize() const { return mFontSize; }
    void setFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color3B& color);
    // 0 or less: no limit. Counts characters, not bytes.
    void setMaxLength(int length);
    int getMaxLength() const { return mMaxLength; }
    void setInputMode(EditBoxInputMode mode) { mInputMode = mode; }
    EditBoxInputMode getInputMode() const { return mInputMode; }
    void setInputFlag(EditBoxInputFlag flag);
    EditBoxInputFlag getInputFlag() const { return mInputFlag; }
    void setReturnType(KeyboardReturnType type) { mReturnType = type; }
    KeyboardReturnType getReturnType() const { return mReturnType; }
    // Not retained.
    void setDelegate(EditBoxDelegate* delegate) { mDelegate = delegate; }
    EditBoxDelegate* getDelegate() const { return mDelegate; }

    // Typing. beginEditing opens editing (began), insertText types at the end (characters the input mode
    // refuses are dropped; the maximum length holds; changed when the text changed), deleteBackward
    // removes the last character, pressReturn closes editing (ended, then return).
    void beginEditing();
    bool isEditing() const { return mEditing; }
    void insertText(const std::string& typed);
    void deleteBackward();
    void pressReturn();

    // What the label shows: the text (masked for passwords) or the placeholder.
    LabelTTF* getLabelRenderer() const { return mLabel; }
    void onTouchEnded(const Point& world) override;

protected:
    void onSizeChanged() override;
    std::vector<Node*> getRenderers() const override { return {mBackground}; }

private:
    bool accepts(const std::string& text, char c) const;
    void updateLabel();
    void changed();

    Node* mBackground = nullptr;
    LabelTTF* mLabel = nullptr;
    std::string mText;
    std::string mPlaceHolder;
    std::string mFontName;
    int mFontSize = static_cast<int>(kDefaultFontSize);
    Color3B mFontColor;
    Color3B mPlaceholderColor;
    int mMaxLength = 0;
    EditBoxInputMode mInputMode = EditBoxInputMode::Any;
    EditBoxInputFlag mInputFlag = EditBoxInputFlag::Sensitive;
    KeyboardReturnType mReturnType = KeyboardReturnType::Default;
    EditBoxDelegate* mDelegate = nullptr;
    bool mEditing = false;
};

}  // namespace eng::ui
