// The sale screen "menucharacardsale": the card grid under the sale panel. Tapped cards (not locked, in
// no deck) join the sale row or leave it; the sale button writes the composite record and opens the
// confirm. Lives inside its scene. Main thread only.
#pragma once

#include "menu/card/CMenuCharaCardSelectBase.h"

class CUICharaSaleSelect;

class CMenuCharaCardSale : public CMenuCharaCardSelectBase {
public:
    static constexpr int kTouchBlock = 0x200;
    static constexpr const char* kWordCardPush = "cardpush";
    static constexpr const char* kConfirmKey = "menucharacardsaleconfirm";

    CMenuCharaCardSale() = default;
    ~CMenuCharaCardSale() override;

    bool init() override;
    const char* GetClassName() const { return "CMenuCharaCardSale"; }

    void RefreshCardMark() override;
    void RefreshSelectUI() override;
    void callbackMenuByUnique(const char* command) override;
    void callbackScrollCardListByUnique(const char* command) override;
    void callbackCharaCardSerial(const char* command, int index, int serial) override;
    void SynchronizeCardList();
    using CMenuCharaCardSelectBase::SynchronizeCardList;
    void SynchronizeBlackOutBit();

    CUICharaSaleSelect* GetSale() const { return mSale; }
    int GetGreyMask() const { return mGreyMask; }
    int GetKeepBrightMask() const { return mKeepBrightMask; }

private:
    void CreateSale();
    void SceneChangeToSaleCofirm();

    CUICharaSaleSelect* mSale = nullptr;
    int mGreyMask = 0;
    int mKeepBrightMask = 0;
};
