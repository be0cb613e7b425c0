// A one-button notice whose text the owner sets: its OK hides the dialog and reports
// "infomation_complete". The owner retains it and calls Terminate (also from the destructor) before
// releasing it.
#pragma once

#include "app/CWidgetBase.h"

class CAppModalUI2;
class CUIDelegate;

class CUIInformation : public CWidgetBase {
public:
    // "UI/dialog_notify.json".
    static constexpr int kDialogType = 14;
    static constexpr const char* kWordComplete = "infomation_complete";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";

    // Autoreleased, shown with an empty text; null (logged) when the dialog cannot be made.
    static CUIInformation* create(CUIDelegate* delegate);
    ~CUIInformation() override;
    bool init(CUIDelegate* delegate);
    void SetInformationText(const char* text);
    // Shows or hides the dialog.
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    void CallbackReleaseButton_Ok(eng::Ref* sender);

    CUIDelegate* mDelegate = nullptr;
    CAppModalUI2* mDialog = nullptr;
};
