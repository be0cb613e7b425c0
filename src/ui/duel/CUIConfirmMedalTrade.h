// The medal trade's confirmation: what the trade costs and gives, "交換する" and the close button, each
// reported to the owner ("medal_confirm_ok", "medal_confirm_close") after hiding the dialog. The owner
// retains it and calls Terminate (also from the destructor) before releasing it.
#pragma once

#include "app/CWidgetBase.h"

class CAppModalUI2;
class CUIDelegate;
namespace eng {
class Ref;
}

class CUIConfirmMedalTrade : public CWidgetBase {
public:
    // "UI/dialog_iconbutton1.json".
    static constexpr int kDialogType = 6;
    static constexpr const char* kButtonNames[2] = {"button_close", "button_1"};
    static constexpr const char* kTitle = "交換確認";
    static constexpr const char* kButtonText = "交換する";
    static constexpr const char* kWordClose = "medal_confirm_close";
    static constexpr const char* kWordOk = "medal_confirm_ok";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";

    // Autoreleased and shown; null (logged) when the dialog cannot be made.
    static CUIConfirmMedalTrade* create(CUIDelegate* delegate);
    ~CUIConfirmMedalTrade() override;
    bool init(CUIDelegate* delegate);
    // Null is ignored.
    void SetConfirmText(const char* text);
    // Shows or hides the dialog.
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    void Terminate();
    void CallbackReleaseButton(eng::Ref* sender);

    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    CUIDelegate* mDelegate = nullptr;
    CAppModalUI2* mDialog = nullptr;
};
