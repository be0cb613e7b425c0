// The guide's speech window of the first run: a title, a message that types itself out one character per
// step, a button, and the guide's picture, which reports touches. Two forms share the base: a dialog of
// its own (layout 53), and a window bound to a widget tree of another panel's layout. The owner calls
// Update every frame for the typing. Main thread only.
#pragma once

#include <array>
#include <deque>

#include "app/CWidgetBase.h"
#include "engine/ui/Widget.h"

class CAppModalUI2;
class CUINavigatorDelegate;
namespace eng {
class LabelBMFont;
}
namespace eng::ui {
class Button;
class ImageView;
class LabelBMFont;
}  // namespace eng::ui

class CUINavigatorBase : public CWidgetBase {
public:
    enum eLabel : int { kLabelTitle = 0, kLabelMessage, kLabelButton, kLabelCount };
    static constexpr const char* kLabelNames[kLabelCount] = {"text_title", "text_1", "text_button_1"};
    static constexpr const char* kImageName = "image_character";
    static constexpr const char* kButtonName = "button_1";
    // Seconds per typed character.
    static constexpr float kCharacterTime = 0.01f;
    static constexpr const char* kWordOK = "push_ok";
    static constexpr const char* kWordImageBegan = "push_image_began";

    ~CUINavigatorBase() override;

    void SetTitle(const char* text);
    void SetButtonText(const char* text);
    // Shows `text`; typed, its characters appear one per step from the first.
    void SetMessage(const char* text, bool typed);
    // Advances the typing.
    void Update(float dt) override;
    // The button's release; the base does nothing.
    virtual void CallbackReleaseButton(eng::Ref* sender) {}
    virtual void Terminate();

    bool IsTyping() const { return mTyping; }
    int GetNextIndex() const { return mNextIndex; }
    eng::ui::LabelBMFont* GetLabel(eLabel label) const { return mLabels[label]; }
    eng::ui::ImageView* GetImage() const { return mImage; }
    eng::ui::Button* GetButton() const { return mButton; }

protected:
    CUINavigatorBase() = default;
    // Binds to `root`; a missing picture, label or button is logged and left out.
    void Initialize(eng::ui::Widget* root, CUINavigatorDelegate* delegate);
    CUINavigatorDelegate* GetDelegate() const { return mDelegate; }

private:
    void CallbackImageTouch(eng::Ref* sender, eng::ui::TouchEventType type);

    eng::ui::Widget* mRoot = nullptr;
    CUINavigatorDelegate* mDelegate = nullptr;
    eng::ui::ImageView* mImage = nullptr;
    std::array<eng::ui::LabelBMFont*, kLabelCount> mLabels{};
    eng::LabelBMFont* mGlyphs = nullptr;
    bool mTyping = false;
    int mCount = 0;
    int mNextIndex = 0;
    // Glyphs the font itself leaves invisible, in index order.
    std::deque<int> mHidden;
    float mElapsed = 0.0f;
    eng::ui::Button* mButton = nullptr;
};

// The guide in a dialog of its own; starts hidden.
class CUINavigatorDialog : public CUINavigatorBase {
public:
    static constexpr int kDialogType = 53;
    static constexpr const char* kSoundOK = "Sound/se/SE_OK.mp3";

    // Autoreleased; null (logged) when the dialog cannot be made.
    static CUINavigatorDialog* create(CUINavigatorDelegate* delegate);
    const char* GetClassName() const { return "CUINavigatorDialog"; }
    // Shows the dialog and plays its opening.
    void In();
    // Plays the closing, then hides the dialog.
    void Out();
    // Shows the dialog and shakes it.
    void Shake();
    // While the dialog is shown.
    bool IsBusy() const override;
    void CallbackReleaseButton(eng::Ref* sender) override;
    void Terminate() override;
    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    bool Init(CUINavigatorDelegate* delegate);

    CAppModalUI2* mDialog = nullptr;
    eng::ui::Widget* mDialogRoot = nullptr;
};

// The guide bound to a caller's widget tree; its button does nothing.
class CUINavigatorWindow : public CUINavigatorBase {
public:
    // Autoreleased; null for a null widget.
    static CUINavigatorWindow* createWithWidget(eng::ui::Widget* widget, CUINavigatorDelegate* delegate);
    const char* GetClassName() const { return "CUINavigatorWindow"; }
};
