// The confirm dialog of a power-up (kind 0) or an evolve (kind 1): the base card before and after with
// their levels, the message with the number of materials and the gold, and for a power-up the parting
// gift line. Reports "CLOSE" and "OK" to its delegate. Main thread only.
#pragma once

#include "app/CWidgetBase.h"

class CAppModalUI2;
class CCard;
class CUIDelegate;
namespace eng {
class Ref;
namespace ui {
class Button;
}
}  // namespace eng

class CUICharaCompositeConfirm : public CWidgetBase {
public:
    static constexpr int kDialogType = 18;
    static constexpr const char* kWordClose = "CLOSE";
    static constexpr const char* kWordOk = "OK";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kPowerUpTitle = "キャラクター強化";
    static constexpr const char* kPowerUpButton = "強化";
    static constexpr const char* kPowerUpText1 = "人の素材キャラと";
    static constexpr const char* kPowerUpText2 = "ゴールドを消費して\nベースキャラを強化させてもいいですか？";
    static constexpr const char* kPartingGiftText = "獲得できる置き土産：ダイヤモンド %d個";
    static constexpr const char* kEvolveTitle = "キャラクター進化";
    static constexpr const char* kEvolveButton = "進化";
    static constexpr const char* kEvolveText1 = "人の素材キャラと";
    static constexpr const char* kEvolveText2 = "ゴールドを消費して\nベースキャラを進化させてもいいですか？";

    struct tInitializeData {
        int mKind = 0;
        CCard* mCardBefore = nullptr;
        CCard* mCardAfter = nullptr;
        unsigned mLevelBefore = 0;
        unsigned mLevelAfter = 0;
        int mMaterialCount = 0;
        int mCost = 0;
        int mPartingGift = 0;
    };

    // Null (logged) when the dialog cannot be made.
    static CUICharaCompositeConfirm* create(CUIDelegate* delegate, const tInitializeData& data);
    ~CUICharaCompositeConfirm() override;
    bool Init(CUIDelegate* delegate, const tInitializeData& data);
    void Terminate();

    void CallbaclkWindowOpenEnd();
    void SetPowerUpMessage();
    void SetEvolveMessage();
    void CallbackReleaseClose(eng::Ref* sender);
    void CallbackReleaseOk(eng::Ref* sender);

    CAppModalUI2* GetDialog() const { return mDialog; }
    const tInitializeData& GetData() const { return mData; }

private:
    CUIDelegate* mDelegate = nullptr;
    CAppModalUI2* mDialog = nullptr;
    eng::ui::Button* mCardButtons[2] = {nullptr, nullptr};
    tInitializeData mData;
};
