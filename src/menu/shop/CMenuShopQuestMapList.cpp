/*
 * Sells maps for items and gold and keeps the static cache of the ones still to be bought. Each
 * build of the list refreshes the cache, makes a row from each entry and marks it as looked at. A
 * tapped row selects a map and fills the buy dialog; Buy then checks the holdings and either
 * starts the purchase scene or shows what is lacking. The cache holds raw pointers into the master
 * tables, so a table stamp taken at each refresh tells when they are out of date.
 */
#include "menu/shop/CMenuShopQuestMapList.h"

#include "app/CAppModalUI2.h"
#include "app/CAppSound.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "app/CommonText.h"
#include "data/CResourceData.h"
#include "data/CSaveData.h"
#include "data/CUserData.h"
#include "data/tMapListData.h"
#include "data/tMapParam.h"
#include "engine/base/Log.h"
#include "menu/shop/CShopPrice.h"
#include "ui/CDialogTexts.h"
#include "ui/common/CUIScrollButtonList.h"

bool CMenuShopQuestMapList::mIsNew = false;
std::vector<CMenuShopQuestMapList::tShopCache> CMenuShopQuestMapList::mShopCacheList;
uint64_t CMenuShopQuestMapList::mShopCacheStamp = 0;

namespace {

constexpr const char* kLogTag = "CMenuShopQuestMapList";

CUserData* User() {
    return TSingleton<CUserData>::mpInstance;
}

}  // namespace

const char* const gShopMenu_QuestMapList_Title = "地図ショップ";
const char* const gShopMenu_QuestMapConfirm_Title = "地図の購入";
const char* const gShopMenu_QuestMapConfirm_Text = "%sを\n%s\nで購入します。";

CMenuShopQuestMapList* CMenuShopQuestMapList::create(nListType type) {
    auto* list = new CMenuShopQuestMapList();
    if (!list->Initialize(type)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

void CMenuShopQuestMapList::AddTitle() {
    AddTitleRow(gShopMenu_QuestMapList_Title);
}

void CMenuShopQuestMapList::AddGoodsList() {
    RefreshShopCache();
    tSaveData* save = tSaveData::Instance();
    for (const tShopCache& entry : mShopCacheList) {
        const tMapParam& map = *entry.mpParam;
        tUIScrollButtonItemData row;
        row.mName = map.Id();
        row.mIsNew = entry.mIsNew;
        // The row keeps the new mark taken at the refresh; marking the map here only matters to a
        // later one.
        if (save) save->SetLookMap(map.Id());
        row.mIsIconAtlas = true;
        row.mIconPicture = kIcon;
        row.mText[0] = map.Name() ? map.Name() : "";
        row.mText[1] = CreatePriceString(map);
        row.mAttentionText = map.Caption() ? map.Caption() : "";
        mList->AddButtonItem(row);
    }
    if (mShopCacheList.empty()) AddSoldOutCategory();
    // The rows just built count as looked at, so the list-wide mark goes out too.
    mIsNew = false;
}

// Each item is followed by the separator, the last one too, because the gold always comes after
// it, even at 0. A map without price items gives the gold text alone.
std::string CMenuShopQuestMapList::CreatePriceString(const tMapParam& map) {
    std::string text;
    for (int i = 0; i < tMapParam::kNumPrices; ++i) {
        const char* itemId = map.PriceItemId(i);
        if (!itemId || !*itemId) continue;
        text += CShopPrice::ItemName(itemId);
        text += CShopPrice::Format(gCommonText_Num, static_cast<int>(map.PriceItemCount(i)));
        text += " / ";
    }
    text += CShopPrice::Format(gCommonText_NumGold, static_cast<int>(map.PriceMoney()));
    return text;
}

// Feeds the item prices and then the gold into one tally, so a single call reports the shortages
// together. Without a selection it returns false and leaves text untouched.
bool CMenuShopQuestMapList::IsPossibleBuy(std::string* text) const {
    if (!mSelectMap) return false;
    CShopPrice::tShortage shortage;
    for (int i = 0; i < tMapParam::kNumPrices; ++i)
        shortage.Item(mSelectMap->PriceItemId(i), mSelectMap->PriceItemCount(i));
    shortage.Gold(mSelectMap->PriceMoney());
    if (text) *text = shortage.mText;
    return shortage.mCovered;
}

void CMenuShopQuestMapList::callbackScrollButtonListUnique(const char* command, int) {
    if (!command) return;
    if (SetBuyConfirmParam(command)) SetDialogShow_Buy(true);
}

bool CMenuShopQuestMapList::SetBuyConfirmParam(const char* mapId) {
    const tMapParam* map = tMapParam::Find(mapId);
    if (!map) {
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "no map record %s", mapId ? mapId : "");
        return false;
    }
    // Set before the dialog check, so the selection changes even when this returns false for want
    // of a dialog; an unknown id keeps the old one.
    mSelectMap = map;
    if (!mBuyDialog) return false;
    mBuyDialog->SetIconTextrue(kIcon);
    mBuyDialog->SetLabelText(CAppModalUI2::kLabelTitle, gShopMenu_QuestMapConfirm_Title);
    const std::string text = CShopPrice::Format(
        gShopMenu_QuestMapConfirm_Text, map->Name() ? map->Name() : "", CreatePriceString(*map).c_str());
    mBuyDialog->SetLabelText(CAppModalUI2::kLabel1, text.c_str());
    mBuyDialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_Buy);
    mBuyDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                   eng::CallFuncOSelector(&CMenuShopQuestMapList::callbackReleaseButton_Buy));
    mBuyDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                   eng::CallFuncOSelector(&CMenuShopBaseList::callbackReleaseButton_Close));
    return true;
}

void CMenuShopQuestMapList::callbackReleaseButton_Buy(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    if (!mSelectMap) return;
    std::string text;
    // Checked on the press, not when the dialog opens: a map the player cannot pay for still gets
    // a buy dialog, and the shortage is told here.
    mIsLastBuyPossible = IsPossibleBuy(&text);
    if (mIsLastBuyPossible) {
        SetResultText(
            CShopPrice::Format(gShopMenu_Result_OKText, mSelectMap->Name() ? mSelectMap->Name() : ""));
        if (CUserData* user = User()) user->mMapList.mBuyMapId = mSelectMap->Id();
        mIsPurchaseSent = true;
        if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kBuyScene, nullptr, true);
        return;
    }
    SetResultText(text);
    SetDialogShow_Result(true);
}

void CMenuShopQuestMapList::callbackReleaseButton_OK(eng::Ref*) {
    ResultOk();
}

namespace {

// The sales kind of a map sold in the shop.
constexpr int kShopSalesKind = 3;

}  // namespace

void CMenuShopQuestMapList::RefreshShopCache() {
    mShopCacheList.clear();
    // Taken with the rebuild; the entries may be used only while the tables still carry this
    // stamp.
    mShopCacheStamp = CResourceData::TablesStamp();
    mIsNew = false;
    std::vector<const tMapParam*> inTerm;
    tMapParam::Find(CGameTool::MenuData::GameTime(), inTerm);
    const tMapListData* maps = tMapListData::Instance();
    const tSaveData* save = tSaveData::Instance();
    for (const tMapParam* map : inTerm) {
        if (!map || !map->Id() || map->SalesKind() != kShopSalesKind) continue;
        const char* needed = map->NeedClearQuestId();
        // No needed quest means unlocked. Without map data, a map that needs a quest stays locked,
        // and one that needs none is listed as not owned.
        const bool unlocked = !needed || !*needed || (maps && maps->IsClearMap(needed));
        const bool owned = maps && maps->FindMap(map->Id());
        if (!unlocked || owned) continue;
        // Without save data each entry counts as new.
        const bool isNew = !(save && save->IsLookMap(map->Id()));
        mShopCacheList.push_back({map, isNew});
        mIsNew = mIsNew || isNew;
    }
}

const CMenuShopQuestMapList::tShopCache* CMenuShopQuestMapList::GetShopCacheEnd() {
    // The stamp is not renewed here, so the cache stays empty until RefreshShopCache runs. The
    // returned pointer goes into the vector and does not outlive the next clear or rebuild.
    if (mShopCacheStamp != CResourceData::TablesStamp()) mShopCacheList.clear();
    return mShopCacheList.empty() ? nullptr : &mShopCacheList.back();
}
