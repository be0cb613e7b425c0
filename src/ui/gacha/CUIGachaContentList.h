// The gacha top's odds dialog: a scroll dialog titled with the odds notice and the gacha it was last
// given, closed by its close button. Made hidden; the list buttons open the information page instead, so
// it is only ever hidden. Main thread only.
#pragma once

#include "app/CWidgetBase.h"

class CAppModalUI2;
class tGachaParam;

class CUIGachaContentList : public CWidgetBase {
public:
    static constexpr int kDialogType = 13;
    static constexpr const char* kText = "ガチャの出現確率について";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    // Null (logged) when the dialog cannot be made.
    static CUIGachaContentList* create(const tGachaParam* gacha);
    ~CUIGachaContentList() override;
    bool Initialize(const tGachaParam* gacha);
    void SetGachaParam(const tGachaParam* gacha) { mGacha = gacha; }
    void CallbackReleaseButton(eng::Ref* sender);
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    void Terminate();
    const char* GetClassName() const { return "CUIGachaContentList"; }

    const tGachaParam* GetGachaParam() const { return mGacha; }
    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    CAppModalUI2* mDialog = nullptr;
    const tGachaParam* mGacha = nullptr;
};
