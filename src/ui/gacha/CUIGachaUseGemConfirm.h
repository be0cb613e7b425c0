// The gem gacha's confirm: what the draw costs and how many scratches it buys. Its yes reports "OK" when
// the player holds the amount and otherwise "push_gem_shop" with the gem shortage dialog pushed; close
// and the back key hide it. Made shown; its owner hides and shows it. Main thread only.
#pragma once

#include "app/CWidgetBase.h"

class CAppModalUI2;
class CUIDelegate;
class tItemParam;

class CUIGachaUseGemConfirm : public CWidgetBase {
public:
    static constexpr int kDialogType = 22;
    static constexpr const char* kButtonNames[2] = {"button_close", "button_1"};
    static constexpr const char* kTitle = "秘宝石ガチャ";
    static constexpr const char* kYes = "削る";
    static constexpr const char* kText = "%s %d個で\n%d回スクラッチします。";
    static constexpr const char* kTextBySheet = "%s %d枚で\n%d回スクラッチします。";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kShortageScene = "menugemshortagedialog";

    // Null (logged) when the dialog cannot be made.
    static CUIGachaUseGemConfirm* create(CUIDelegate* delegate, unsigned amount);
    ~CUIGachaUseGemConfirm() override;
    bool Initialize(CUIDelegate* delegate, unsigned amount);
    void SetItemNum(const tItemParam* item, unsigned amount, unsigned scratches);
    // Gems held (both kinds) for a gem item, else that item held, against the amount.
    bool IsHaveItem() const;
    void CallbackReleaseButton(eng::Ref* sender);
    // Hides a shown confirm as its close button does; false when it was not shown.
    bool KeyBackClicked();
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    void Terminate();
    const char* GetClassName() const { return "CUIGachaUseGemConfirm"; }

    CAppModalUI2* GetDialog() const { return mDialog; }
    const tItemParam* GetItem() const { return mItem; }
    unsigned GetAmount() const { return mAmount; }

private:
    CUIDelegate* mDelegate = nullptr;
    CAppModalUI2* mDialog = nullptr;
    const tItemParam* mItem = nullptr;
    unsigned mAmount = 0;
};
