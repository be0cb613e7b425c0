// The map list of the shop, bought with items and gold through "menushopmapbuy_t", and the
// process-wide cache of the maps on sale that the player can still buy (kept here so the menu frame's
// shop badge can rebuild it without any shop screen). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "menu/shop/CMenuShopBaseList.h"

class tMapParam;

extern const char* const gShopMenu_QuestMapList_Title;
extern const char* const gShopMenu_QuestMapConfirm_Title;
extern const char* const gShopMenu_QuestMapConfirm_Text;

class CMenuShopQuestMapList : public CMenuShopBaseList {
public:
    static constexpr const char* kIcon = "que00.png";
    static constexpr const char* kBuyScene = "menushopmapbuy_t";

    // Autoreleased; null when it cannot be built.
    static CMenuShopQuestMapList* create(nListType type);
    const char* GetClassName() const override { return "CMenuShopQuestMapList"; }
    void callbackReleaseButton_Buy(eng::Ref* sender) override;
    void callbackReleaseButton_OK(eng::Ref* sender) override;
    void callbackScrollButtonListUnique(const char* command, int tag) override;
    void AddTitle() override;
    void AddGoodsList() override;
    // Fills the buy dialog for the map; false (logged) for an id without a record.
    bool SetBuyConfirmParam(const char* mapId);
    // Each price item with its count, then the gold: "name3個 / 500ゴールド".
    static std::string CreatePriceString(const tMapParam& map);
    // Whether the selected map's items and gold are held; otherwise `text` gets one line per shortage.
    bool IsPossibleBuy(std::string* text) const;
    const tMapParam* GetSelectMap() const { return mSelectMap; }

    struct tShopCache {
        const tMapParam* mpParam = nullptr;
        // Not looked at yet.
        bool mIsNew = false;
    };
    // Rebuilds the cache from an empty one: the shop maps in their term, in table order, that are
    // unlocked and not owned.
    static void RefreshShopCache();
    // The last entry; null when the cache is empty.
    static const tShopCache* GetShopCacheEnd();

    // The last rebuild found an entry not looked at yet.
    static bool mIsNew;
    static std::vector<tShopCache> mShopCacheList;
    // The master tables' stamp at the last rebuild: entries point into those tables.
    static uint64_t mShopCacheStamp;

private:
    const tMapParam* mSelectMap = nullptr;
};
