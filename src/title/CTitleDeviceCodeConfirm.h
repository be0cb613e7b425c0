// The account transfer's confirmation, pushed over the title once the pre-check found the account: it
// names the account; OK replaces it by the transfer request ("titledevicechangecodeinput_t"), Cancel
// returns to the title and wipes the typed ID and code.
#pragma once

#include "engine/scene/Node.h"

class CAppModalUI2;

// The confirmation's text; "%s" is the account's name.
extern const char* const gDeviceChangeCode_Confirm_Text;

class CTitleDeviceCodeConfirm : public eng::Node {
public:
    static constexpr int kDialogType = 15;
    static constexpr const char* kTransferScene = "titledevicechangecodeinput_t";
    static constexpr const char* kSoundOK = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    CTitleDeviceCodeConfirm() = default;
    ~CTitleDeviceCodeConfirm() override;
    // False when the dialog cannot be made.
    bool init() override;
    void CallbackReleaseButton_OK(eng::Ref* sender);
    void CallbackReleaseButton_Cancel(eng::Ref* sender);
    void Terminate();
    const char* GetClassName() const { return "CTitleDeviceCodeConfirm"; }
    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    CAppModalUI2* mDialog = nullptr;
};
