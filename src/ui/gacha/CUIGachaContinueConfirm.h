// The 5-card scratch scene's offer of one more scratch for gems: a dialog with the price, whose yes
// reports "continue_ok" when the gems suffice and otherwise "push_gem_shop" with the gem shortage dialog
// pushed. Shown at creation; its owner hides and shows it. Main thread only.
#pragma once

#include "app/CWidgetBase.h"

class CAppModalUI2;
class CUIDelegate;

class CUIGachaContinueConfirm : public CWidgetBase {
public:
    static constexpr int kDialogType = 11;
    static constexpr const char* kButtonNames[3] = {"button_close", "button_2", "button_1"};
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kShortageScene = "menugemshortagedialog";
    static constexpr const char* kTitle = "スクラッチ+１";
    static constexpr const char* kText =
        "秘宝石を使うことで、\nさらに１回削ることができます。\n※秘宝石%d個を使用";
    static constexpr const char* kYes = "１回追加※";
    static constexpr const char* kNo = "やめる";

    // Null (logged) when the dialog cannot be made.
    static CUIGachaContinueConfirm* create(CUIDelegate* delegate, unsigned price);
    ~CUIGachaContinueConfirm() override;

    bool Initialize(CUIDelegate* delegate, unsigned price);
    void CallbackReleaseButton(eng::Ref* sender);
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    void Terminate();
    const char* GetClassName() const { return "CUIGachaContinueConfirm"; }
    CAppModalUI2* GetDialog() const { return mDialog; }
    unsigned GetPrice() const { return mPrice; }

private:
    CUIDelegate* mDelegate = nullptr;
    CAppModalUI2* mDialog = nullptr;
    unsigned mPrice = 0;
};
