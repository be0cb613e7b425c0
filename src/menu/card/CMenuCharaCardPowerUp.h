// The power-up screen "menucharacardpowerup": the card grid under the power-up panel. The first card
// tapped becomes the base, the next ones (not locked, in no deck) its materials; the power-up button
// writes the composite record and opens the confirm. Lives inside its scene. Main thread only.
#pragma once

#include "menu/card/CMenuCharaCardSelectBase.h"

class CUICharaPowerUpSelect;

class CMenuCharaCardPowerUp : public CMenuCharaCardSelectBase {
public:
    static constexpr int kTouchBlockBase = 0x300;
    static constexpr int kTouchBlockFood = 0x200;
    static constexpr const char* kWordCardPush = "cardpush";
    static constexpr const char* kConfirmKey = "menucharacardpowerupconfirm";

    CMenuCharaCardPowerUp() = default;
    ~CMenuCharaCardPowerUp() override;

    bool init() override;
    const char* GetClassName() const { return "CMenuCharaCardPowerUp"; }

    void RefreshCardMark() override;
    void RefreshSelectUI() override;
    void callbackMenuByUnique(const char* command) override;
    void callbackScrollCardListByUnique(const char* command) override;
    void callbackCharaCardSerial(const char* command, int index, int serial) override;
    void SynchronizeCardList();
    using CMenuCharaCardSelectBase::SynchronizeCardList;
    void SynchronizeBlackOutBit();

    CUICharaPowerUpSelect* GetPowerUp() const { return mPowerUp; }
    int GetGreyMask() const { return mGreyMask; }
    int GetKeepBrightMask() const { return mKeepBrightMask; }

private:
    void CreatePowerUp();
    void SceneChangeToPowerUpCofirm();

    CUICharaPowerUpSelect* mPowerUp = nullptr;
    int mGreyMask = 0;
    int mKeepBrightMask = 0;
};
