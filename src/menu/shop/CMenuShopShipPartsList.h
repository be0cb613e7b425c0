// The ship-part list of the shop, bought with items and gold through "menushopshippartsbuy_t" (an
// order), and the process-wide cache of the parts on sale that the player can still buy (kept here so
// the menu frame's shop badge can rebuild it without any shop screen). Main thread only.
#pragma once

#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "menu/ship/CAppShipPartsSort.h"
#include "menu/shop/CMenuShopBaseList.h"

class tPartsParam;

extern const char* const gShopMenu_ShipPartsList_Title;
extern const char* const gShopMenu_ShipPartsList_Text_Def;
extern const char* const gShopMenu_ShipPartsList_Text_Result_OK;
extern const char* const gShopMenu_ShipPartsConfirm_Text;
extern const char* const gShopMenu_ShipPartsConfirm_Text_Gold;

class CMenuShopShipPartsList : public CMenuShopBaseList {
public:
    // The price rows of the buy dialog: first item, second item, gold.
    enum nPriceKind : int { kPriceItem1 = 0, kPriceItem2 = 1, kPriceGold = 2, kPriceKindCount = 3 };
    static constexpr const char* kBuyScene = "menushopshippartsbuy_t";
    static constexpr const char* kGoldIcon = "it000.png";
    static constexpr const char* kAttributeFormat = "zk%02d.png";
    static constexpr const char* kRowTextFormat = "text_%d";
    static constexpr const char* kRowPictureFormat = "image_material_%d";
    static constexpr const char* kIconButton = "button_icon";

    CMenuShopShipPartsList();
    // Autoreleased; null when it cannot be built.
    static CMenuShopShipPartsList* create(nListType type);
    const char* GetClassName() const override { return "CMenuShopShipPartsList"; }
    void callbackReleaseButton_Buy(eng::Ref* sender) override;
    void callbackReleaseButton_OK(eng::Ref* sender) override;
    void callbackScrollButtonListUnique(const char* command, int tag) override;
    void AddTitle() override;
    void AddGoodsList() override;
    // Fills the buy dialog for the part; false (logged) for an id without a record.
    bool SetBuyConfirmParam(const char* partId);
    // Whether the part's items and gold are held; otherwise `text` (when given) gets one line per
    // shortage.
    static bool IsPossibleBuy(const tPartsParam& part, std::string* text);
    // One price row's text and icon; false when the part names no such price item (gold always has one).
    static bool CreatePriceString(int kind, const tPartsParam& part, std::string* text, std::string* icon);
    const tPartsParam* GetSelectParts() const { return mSelectParts; }

    struct tShopCache {
        const tPartsParam* mpParam = nullptr;
        // Not looked at yet.
        bool mIsNew = false;
    };
    // Rebuilds the cache from an empty one: the parts on sale now in the shop's order, leaving out the
    // ones behind an uncleared map, in the parts library or on order. Answers the time it used.
    static time_t RefreshShopCache();
    // The first / last entry; null when the cache is empty.
    static const tShopCache* GetShopCacheBegin();
    static const tShopCache* GetShopCacheEnd();

    // The last rebuild found an entry not looked at yet.
    static bool mIsNew;
    // The work list of the last rebuild.
    static std::deque<CAppShipPartsSort::tSortNode> mSortList;
    static std::vector<tShopCache> mShopCacheList;
    // The master tables' stamp at the last rebuild: entries point into those tables.
    static uint64_t mShopCacheStamp;

private:
    // Price row 1 to 3 of the buy dialog: label and picture on with the text and icon, or off (null).
    void SetPriceRow(int row, const std::string* text, const std::string* icon);

    const tPartsParam* mSelectParts = nullptr;
};
