// The card-box extension list of the shop: the card-slot goods that still fit the box and the player's
// purchase limits, bought with gems through "menushopcardslotbuy_t". Main thread only.
#pragma once

#include <string>

#include "menu/shop/CMenuShopBaseList.h"

extern const char* const gShopMenu_CardSlotList_Title;
extern const char* const gShopMenu_CardSlotList_Text;
extern const char* const gShopMenu_CardSlotConfirm_Title;
extern const char* const gShopMenu_CardSlotConfirm_Text;
extern const char* const gShopMenu_CardSlotConfirm_BonusText;
extern const char* const gShopMenu_CardSlotConfirm_Button;
extern const char* const gShopMenu_CardSlotResult_OKText;

class CMenuShopCardSlotList : public CMenuShopBaseList {
public:
    static constexpr const char* kIcon = "smenu02.png";
    static constexpr const char* kBuyScene = "menushopcardslotbuy_t";
    // The item whose holding limit is the largest card box.
    static constexpr const char* kCardBoxItem = "it9100";

    // Autoreleased; null when it cannot be built.
    static CMenuShopCardSlotList* create(nListType type);
    const char* GetClassName() const override { return "CMenuShopCardSlotList"; }
    void callbackReleaseButton_Buy(eng::Ref* sender) override;
    void callbackReleaseButton_OK(eng::Ref* sender) override;
    void callbackScrollButtonListUnique(const char* command, int tag) override;
    void AddTitle() override;
    void AddGoodsList() override;
    // Fills the buy dialog for the goods; false (logged) for an id without a record.
    bool SetBuyConfirmParam(const char* goodsId);
    // Whether the selected goods' price is covered; otherwise `text` names what is short.
    bool IsPossibleBuy(std::string* text) const;
};
