// The evolve screen "menucharacardevolve": the card grid under the evolve panel. The card tapped becomes
// the base; its recipe's materials are then taken from the card box (never the base, locked cards or
// cards in a deck), with grey placeholders for the missing ones, and a warning names the first unmet
// condition. The evolve button writes the composite record and opens the confirm. Lives inside its scene.
// Main thread only.
#pragma once

#include "menu/card/CMenuCharaCardSelectBase.h"

class CAppModalUI2;
class CUICharaEvolveSelect;
namespace eng {
class Ref;
}

class CMenuCharaCardEvolve : public CMenuCharaCardSelectBase {
public:
    static constexpr int kTouchBlock = 0x200;
    static constexpr const char* kWordCardPush = "cardpush";
    static constexpr const char* kWordFoodMax = "foodcardmax";
    static constexpr const char* kConfirmKey = "menucharacardevolveconfirm";
    static constexpr int kWarningDialogType = 14;
    static constexpr const char* kWarningLevel = "選択したキャラのレベルが足りません";
    static constexpr const char* kWarningFood = "素材キャラが足りません";
    static constexpr const char* kWarningMoney = "ゴールドが足りません";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";

    CMenuCharaCardEvolve() = default;
    ~CMenuCharaCardEvolve() override;

    bool init() override;
    const char* GetClassName() const { return "CMenuCharaCardEvolve"; }

    void RefreshCardMark() override;
    void RefreshSelectUI() override;
    void callbackMenuByUnique(const char* command) override;
    void callbackScrollCardListByUnique(const char* command) override;
    void callbackCharaCardSerial(const char* command, int index, int serial) override;
    void SynchronizeCardList();
    using CMenuCharaCardSelectBase::SynchronizeCardList;
    void SynchronizeSerialCard();
    void SynchronizeBlackOutBit();
    void CreateWarningDialog();
    void callbackMenuWarningDialog(eng::Ref* sender);

    CUICharaEvolveSelect* GetEvolve() const { return mEvolve; }
    CAppModalUI2* GetWarningDialog() const { return mWarningDialog; }
    int GetGreyMask() const { return mGreyMask; }
    int GetKeepBrightMask() const { return mKeepBrightMask; }

private:
    void CreateEvolve();
    void DestroyWarningDialog();
    void SceneChangeToEvolveCofirm();

    CUICharaEvolveSelect* mEvolve = nullptr;
    int mGreyMask = 0;
    int mKeepBrightMask = 0;
    CAppModalUI2* mWarningDialog = nullptr;
};
