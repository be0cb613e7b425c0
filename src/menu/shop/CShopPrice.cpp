/*
 * Works out what a shop price asks of the player: how many of an item are held, what to call it,
 * and which conditions of a buy fail. A caller puts each condition to one tShortage through Item
 * and Gold, then reads mCovered and mText. Both build up over those calls and are not cleared
 * here, so each buy needs a fresh object.
 */
#include "menu/shop/CShopPrice.h"

#include <string_view>

#include "data/CUserData.h"
#include "data/tItemParam.h"
#include "engine/base/Log.h"
#include "menu/shop/CMenuShopBaseList.h"

namespace {

constexpr const char* kLogTag = "CShopPrice";
constexpr std::string_view kGemItems[] = {"it0002", "it0003"};

}  // namespace

int CShopPrice::ItemHeld(const char* itemId) {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    if (!user || !itemId) return 0;
    // The view compares characters, not pointers, so any copy of the id matches.
    for (std::string_view gem : kGemItems) {
        if (gem == itemId) return user->GetGem();
    }
    return user->mItem.ItemNum(itemId);
}

std::string CShopPrice::ItemName(const char* itemId) {
    if (!itemId) return {};
    const tItemParam* item = tItemParam::Find(itemId);
    if (item && item->Name()) return item->Name();
    eng::LogTagged(eng::LogLevel::Warning, kLogTag, "price item %s has no record: its id is shown", itemId);
    return itemId;
}

void CShopPrice::tShortage::Item(const char* itemId, unsigned count) {
    if (!itemId || !*itemId) return;
    if (ItemHeld(itemId) >= static_cast<int>(count)) return;
    Short(ItemName(itemId));
}

void CShopPrice::tShortage::Gold(unsigned price) {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    const int held = user ? user->mStatus.mMoney : 0;
    if (held >= static_cast<int>(price)) return;
    Short(gCommonText_GoldName);
}

void CShopPrice::tShortage::Short(const std::string& name) {
    mCovered = false;
    // The break goes before every line but the first, so two shortages give two lines without a
    // trailing newline.
    if (!mText.empty()) mText += "\n";
    mText += name + gShopMenu_Result_NGText;
}
