// The deck editing screen "menucharadecklist": the ten decks of five slots above the card grid. A
// slot and then a grid card swap places, two slots of a page swap, the main button makes the shown
// page the main deck, and every change marks the card box as changed so that leaving sends the decks.
// Lives inside its scene. Main thread only.
#pragma once

#include "menu/card/CMenuCharaCardSelectBase.h"

class CUICharaDeckEdit;

class CMenuDeckEdit : public CMenuCharaCardSelectBase {
public:
    static constexpr int kTouchBlockMask = 0x204;
    static constexpr int kGreyMask = 0x402;
    static constexpr int kKeepBrightMask = 0x002;
    static constexpr const char* kWordCardPush = "cardpush";
    static constexpr const char* kWordMain = "pushmain";
    static constexpr const char* kWordDeckChange = "pushdeckchange";

    CMenuDeckEdit() = default;
    ~CMenuDeckEdit() override;

    bool init() override;
    void update(float dt) override;
    const char* GetClassName() const { return "CMenuDeckEdit"; }

    void RefreshCardMark() override;
    void RefreshSelectUI() override;
    void callbackMenuByUnique(const char* command) override;
    void callbackScrollCardListByUnique(const char* command) override;
    // The base synchronisation with this screen's masks.
    void SynchronizeCardList();
    using CMenuCharaCardSelectBase::SynchronizeCardList;

    bool IsDoubleSelected() const;
    void SwapeCardListAndDeck();
    void SwapeCardInDeck();
    void ProgressBlink();

    CUICharaDeckEdit* GetDeckEdit() const { return mDeckEdit; }

private:
    void CreateDeckEdit();
    void SetChanged();

    CUICharaDeckEdit* mDeckEdit = nullptr;
};
