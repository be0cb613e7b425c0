// The account transfer's entry, pushed over the title menu: a dialog with two text boxes (the account's
// ID and its transfer code) whose OK sends the server's pre-check ("titledevicechangeconfirm_t") and, on
// success, leaves everything above the title for the confirmation. A server error brings it back with
// its caution shown. The typed texts live only in the boxes and the player status's two transfer
// inputs, which are wiped when the flow ends (never logged).
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/EditBox.h"

namespace eng::ui {
class LabelBMFont;
class TextField;
class TouchGroup;
}  // namespace eng::ui

class CAppModalUI2;

class CTitleDeviceCodeInput : public eng::Node, public eng::ui::EditBoxDelegate {
public:
    static constexpr int kDialogType = 4;
    static constexpr int kInputNum = 2;
    enum eInput : int { kInputId = 0, kInputCode = 1 };
    static constexpr const char* kInputCodeNames[kInputNum] = {"text_edit_id", "text_edit_code"};
    static constexpr const char* kCautionLabel = "text_caution";
    static constexpr const char* kConfirmRequestScene = "titledevicechangeconfirm_t";
    static constexpr const char* kConfirmScene = "titledevicechangeconfirm";
    static constexpr const char* kTitleScene = "titlelogo";
    static constexpr const char* kSoundOK = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    CTitleDeviceCodeInput() = default;
    ~CTitleDeviceCodeInput() override;
    // False when the dialog cannot be made (the scene then drops the entry).
    bool init() override;
    // Wires the dialog's buttons, finds the two fields and hides the caution.
    void InitializeWidget(eng::ui::TouchGroup* layer);
    // A text box over each field that has none yet, taking its place, size and settings.
    void CreateEditBox();
    // Back on top after the pre-check failed with a server error: the caution shows, the texts stay.
    void ReInitialize();
    void CallbackReleaseButton_OK(eng::Ref* sender);
    void CallbackReleaseButton_Close(eng::Ref* sender);
    void CallbackNetworkSuccess();
    void Terminate();
    const char* GetClassName() const { return "CTitleDeviceCodeInput"; }

    void editBoxEditingDidBegin(eng::ui::EditBox* editBox) override {}
    void editBoxEditingDidEnd(eng::ui::EditBox* editBox) override {}
    void editBoxTextChanged(eng::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(eng::ui::EditBox* editBox) override {}

    // Overwrites and empties the player status's typed transfer ID and code.
    static void WipeTransferInput();

    CAppModalUI2* GetDialog() const { return mDialog; }
    eng::ui::EditBox* GetEditBox(eInput input) const { return mEditBoxes[input]; }
    eng::ui::TextField* GetField(eInput input) const { return mFields[input]; }
    eng::ui::LabelBMFont* GetCaution() const { return mCaution; }

private:
    CAppModalUI2* mDialog = nullptr;
    eng::ui::TouchGroup* mLayer = nullptr;
    eng::ui::TextField* mFields[kInputNum] = {};
    // Children of the dialog's UI layer; they go with the dialog.
    eng::ui::EditBox* mEditBoxes[kInputNum] = {};
    eng::ui::LabelBMFont* mCaution = nullptr;
};
