// The base of the text-entry screens (first-run crew name, user name, friend search): opens one of three
// input dialogs, lays the edit box exactly over the dialog's text field (which it then hides), and on
// the keyboard's return cleans the typed text and sorts it into empty, spaces only or usable. What each
// outcome and each button does is the subclass's. Owns its dialog; main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Layer.h"
#include "engine/ui/EditBox.h"

class CAppModalUI2;
namespace eng::ui {
class TextField;
}

class CMenuInputBase : public eng::Layer, public eng::ui::EditBoxDelegate {
public:
    // The dialog layout of the screen.
    enum nJsonType : int32_t {
        kJsonUserName = 0,
        kJsonFirstName = 1,
        kJsonSearchId = 2,
    };
    static constexpr const char* kTextFieldName = "text_edit";

    // The dialog layout id of a kind (9, 52, 47); -1 for any other value.
    static int DialogType(nJsonType type);

    ~CMenuInputBase() override;

    // Builds the dialog of `type` and its edit box; false when the node, the dialog or the text field
    // cannot be made.
    virtual bool Initialize(nJsonType type);
    virtual void ReInitialize() {}
    // The dialog's "button_1".
    virtual void CallbackReleaseButton_OK(eng::Ref* sender) {}
    // The dialog's close button.
    virtual void CallbackReleaseButton_Close(eng::Ref* sender) {}
    void editBoxEditingDidBegin(eng::ui::EditBox* box) override {}
    void editBoxEditingDidEnd(eng::ui::EditBox* box) override {}
    // Re-applies the box's own position, which refreshes its layout while typing.
    void editBoxTextChanged(eng::ui::EditBox* box, const std::string& text) override;
    // Cleans the text (characters the game font lacks become "*"), writes it back and sorts it.
    void editBoxReturn(eng::ui::EditBox* box) override;
    virtual void InputTextIsSpaceOnly() {}
    virtual void InputTextIsEmpty() {}
    virtual void InputTextIsSafe() {}
    // Destroys the input dialog; also from the destructor.
    virtual void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }
    eng::ui::EditBox* GetEditBox() const { return mEditBox; }
    eng::ui::TextField* GetTextField() const { return mTextField; }
    nJsonType GetType() const { return mType; }

protected:
    CMenuInputBase() = default;

private:
    eng::ui::TextField* mTextField = nullptr;
    CAppModalUI2* mDialog = nullptr;
    eng::ui::EditBox* mEditBox = nullptr;
    nJsonType mType = kJsonUserName;
};
