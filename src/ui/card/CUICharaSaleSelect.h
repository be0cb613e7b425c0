// The sale screen's panel above the card grid: up to ten cards to sell in a row, their count, the gold
// they bring and the player's gold, and the sale button (dark while the cards bring no gold). A card
// handed in joins the row, or leaves it when it is there already. Reports "BACK", "push_sale" and
// "foodcardmax" (an eleventh card) to its delegate. Built on its owner's UI layer. Main thread only.
#pragma once

#include <vector>

#include "ui/card/CUICharaFoodSelect.h"

class CCard;
namespace eng {
class Ref;
namespace ui {
class Button;
class Widget;
}  // namespace ui
}  // namespace eng

class CUICharaSaleSelect : public CUICharaFoodSelect {
public:
    static constexpr const char* kLayoutFile = "UI/character_sale.json";
    static constexpr int kResolutionType = 1;
    static constexpr int kFoodMax = 10;
    static constexpr int kFoodTagBits = static_cast<int>(0xF00D0000u);
    static constexpr const char* kButtonNames[] = {"button_back"};
    static constexpr const char* kWordBack = "BACK";
    static constexpr const char* kWordSale = "push_sale";
    static constexpr const char* kWordFoodMax = "foodcardmax";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";

    using tFoodWidgets = tFoodRow;

    // Null (logged) without a layer or a readable layout.
    static CUICharaSaleSelect* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    bool Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate);

    // Adds the card to the row or takes it out. Null does nothing.
    void AddCard(CCard* card, unsigned icon);
    int GetFoodCardNum() const;
    bool IsFoodCardMax() const { return GetFoodCardNum() >= kFoodMax; }
    // The serial of chosen card i (0-based), or -1.
    int GetFoodSerial(int i) const;
    void SeekSerialCards();
    void SetCardLeftTopIconType(unsigned icon);
    void AllCardReject();
    void SetStateFoodSelectWait();
    void PurgeAllCard();
    void RefreshSaleParameter();

    unsigned GetGainMoney() const { return mGainMoney; }
    eng::ui::Widget* GetRoot() const { return mRoot; }
    const tFoodWidgets& GetFoodWidgets() const { return mFood; }

    void CallbackReleaseButton(eng::Ref* sender);

private:
    void StateFoodSelectWait(CCard* card);
    std::vector<eng::ui::Widget*> FoodPanels() const { return CUICharaFoodSelect::FoodPanels(mFood); }

    void (CUICharaSaleSelect::*mState)(CCard*) = nullptr;
    unsigned mGainMoney = 0;
    tFoodWidgets mFood;
    CCard* mCardInHand = nullptr;
    eng::ui::Widget* mRoot = nullptr;
};
