/*
 * Builds a scrolling list of sale rows followed by fixed shop rows, and turns a tap into a scene
 * push. Each row carries a name and a tag: the tag is the shop type that indexes the scene and
 * icon tables, and the name tells a sale, whose id is then marked as seen, from a fixed row.
 * RefreshList empties and refills the same list widget, which lives from its first creation until
 * Terminate.
 */
#include "menu/shop/CMenuShop.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CAppTool.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CSaveData.h"
#include "data/tMapParam.h"
#include "data/tPartsParam.h"
#include "data/tShopParam.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "menu/common/CMenuCommon.h"
#include "menu/shop/CMenuShopBaseList.h"
#include "menu/shop/CMenuShopQuestMapList.h"
#include "menu/shop/CMenuShopShipPartsList.h"
#include "ui/common/CUIScrollButtonList.h"

// A const pointer at namespace scope is private to its file by default; the extern declarations in
// the header included above are what make these texts usable elsewhere.
const char* const gShopMenu_TopList_Title = "ショップ";
const char* const gShopMenu_TopList_Category_Sale = "いちおしセール品";
const char* const gShopMenu_TopList_Category_Base = "ショップ一覧";
const char* const gShopMenu_TopList_Item_Gem_Title = "秘宝石";
const char* const gShopMenu_TopList_Item_Gem_Text = "多く買ったほうがだんぜんお得!";
const char* const gShopMenu_TopList_Item_Map_Title = "財宝の地図";
const char* const gShopMenu_TopList_Item_Parts_Title = "船パーツ";
// Used through OnSaleText for the map row as well as the parts row, so it must keep exactly one
// %s.
const char* const gShopMenu_TopList_Item_Parts_Text = "%sを販売中!";
const char* const gShopMenu_TopList_Item_CardSlot_Title = "キャラ枠拡張";
const char* const gShopMenu_TopList_Item_CardSlot_Text = "キャラをもっと持てるように!";

// The three tables share one index, the shop type, and must stay in the same order: type 2 gives
// menushoppartslist, smenu01.png and ShipParts.
const std::array<const char*, CMenuShop::kShopTypeCount> CMenuShop::kShopTypeSceneNames = {
    "menushopgemlist", "menushopmaplist", "menushoppartslist", "menushopcardslotlist"};
const std::array<const char*, CMenuShop::kShopTypeCount> CMenuShop::kShopTypeIconNames = {
    "smenu00.png", "que00.png", "smenu01.png", "smenu02.png"};
const std::array<const char*, CMenuShop::kShopTypeCount> CMenuShop::kShopTypeNames = {
    "Gem", "Map", "ShipParts", "CardSlot"};

namespace {

constexpr const char* kLogTag = "CMenuShop";
// Must equal the position of the parts entry in the tables above; it also selects the sales hidden
// while the ship menu is closed.
constexpr int kPartsType = 2;

std::string OnSaleText(const char* name) {
    char text[256];
    std::snprintf(text, sizeof text, gShopMenu_TopList_Item_Parts_Text, name ? name : "");
    return text;
}

}  // namespace

CMenuShop::~CMenuShop() {
    Terminate();
}

bool CMenuShop::init() {
    if (!eng::Node::init()) return false;
    mLayer = eng::ui::TouchGroup::create();
    if (!mLayer) return false;
    addChild(mLayer);
    RefreshList();
    // The scroll position is reset on the first build, not in RefreshList, so ReInitialize does
    // not ask for a jump to the top.
    if (mList) mList->ResetScrollPos();
    return true;
}

void CMenuShop::Terminate() {
    if (!mList) return;
    mList->Terminate();
    mList->release();
    mList = nullptr;
}

// The order matters: old rows are released first, the title, sales and shops are added from top to
// bottom, and the layout and scroll checks come last, when all rows are in.
void CMenuShop::RefreshList() {
    CreateScrollButtonList();
    if (!mList) return;
    mList->AllReleaseItem();
    AddTitle();
    AddSpecialSaleList();
    AddBaseTransList();
    mList->Adjustment();
    mList->CheckScrollEnable();
}

// Does nothing once a list exists, so a refresh reuses it. The retain here is matched by the
// release in Terminate.
void CMenuShop::CreateScrollButtonList() {
    if (mList || !mLayer) return;
    mList = CUIScrollButtonList::create(mLayer, this, CUIScrollButtonList::kListIconText4);
    if (!mList) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the shop list cannot be made");
        return;
    }
    mList->retain();
    if (eng::ui::Button* back = mList->GetBackButton()) {
        back->setEnabled(false);
        back->setVisible(false);
        back->setTouchEnabled(false);
    }
}

void CMenuShop::AddTitle() {
    tUIScrollTitleItemData title;
    title.mName = CMenuShopBaseList::kCategoryName;
    title.mTitle = gShopMenu_TopList_Title;
    mList->AddTitleItem(title);
}

void CMenuShop::AddSpecialSaleList() {
    // One time value serves both the search and the remaining times, so a sale cannot be picked at
    // one moment and counted down from another.
    const time_t now = CGameTool::MenuData::GameTime();
    std::vector<const tShopParam*> sales;
    tShopParam::Find(now, sales);
    // Filtered before the empty check: if parts sales are the only ones and the ship menu is
    // closed, the sale heading is left out too.
    if (!CGameTool::MenuData::IsOpneShipMenu()) {
        std::erase_if(sales, [](const tShopParam* sale) { return sale->Type() == kPartsType; });
    }
    if (sales.empty()) return;
    tUIScrollCategoryItemData category;
    category.mName = CMenuShopBaseList::kCategoryName;
    category.mCategory = gShopMenu_TopList_Category_Sale;
    mList->AddCategoryItem(category);
    const tSaveData* save = tSaveData::Instance();
    for (const tShopParam* sale : sales) {
        const int type = sale->Type();
        // The type indexes the icon table here and the scene table on a tap, so values such as -1
        // or 4 must not become rows.
        if (type < 0 || type >= kShopTypeCount) {
            eng::LogTagged(eng::LogLevel::Warning, kLogTag, "sale %s has an unknown type %d, left out",
                           sale->Id(), type);
            continue;
        }
        tUIScrollButtonItemData row;
        // The id comes back as the command in callbackScrollButtonList, where it marks this sale
        // as seen.
        row.mName = sale->Id();
        row.mTag = type;
        // Without save data every sale counts as new.
        row.mIsNew = !(save && save->IsLookShop(sale->Id()));
        row.mIsIconAtlas = true;
        row.mIconPicture = kShopTypeIconNames[static_cast<size_t>(type)];
        row.mText[0] = sale->Title() ? sale->Title() : "";
        if (sale->IsTermEnable()) {
            row.mText[3] = CAppTool::RemainingTimeBySecond(static_cast<int64_t>(sale->GetRemainingTime(now)),
                                                           CAppTool::kTimeWords);
        }
        row.mAttentionText = sale->Description() ? sale->Description() : "";
        mList->AddButtonItem(row);
    }
}

void CMenuShop::AddBaseTransList() {
    tUIScrollCategoryItemData category;
    category.mName = CMenuShopBaseList::kCategoryName;
    category.mCategory = gShopMenu_TopList_Category_Base;
    mList->AddCategoryItem(category);
    // All shop rows share one name, so the tag alone says which shop a tap opens.
    auto add = [this](int tag, bool isNew, const char* title, const std::string& text) {
        tUIScrollButtonItemData row;
        row.mName = kBaseName;
        row.mTag = tag;
        row.mIsNew = isNew;
        row.mIsIconAtlas = true;
        row.mIconPicture = kShopTypeIconNames[static_cast<size_t>(tag)];
        row.mText[0] = title;
        row.mText[1] = text;
        mList->AddButtonItem(row);
    };
    add(0, false, gShopMenu_TopList_Item_Gem_Title, gShopMenu_TopList_Item_Gem_Text);
    const CMenuShopQuestMapList::tShopCache* lastMap = CMenuShopQuestMapList::GetShopCacheEnd();
    // The map row names the last entry of its cache, while the parts row below names the first;
    // with an empty cache the row shows the "none" text.
    add(1, CMenuShopQuestMapList::mIsNew, gShopMenu_TopList_Item_Map_Title,
        lastMap ? OnSaleText(lastMap->mpParam->Name()) : std::string(gShopMenu_Category_None));
    if (CGameTool::MenuData::IsOpneShipMenu()) {
        const CMenuShopShipPartsList::tShopCache* firstPart = CMenuShopShipPartsList::GetShopCacheBegin();
        add(kPartsType, CMenuShopShipPartsList::mIsNew, gShopMenu_TopList_Item_Parts_Title,
            firstPart ? OnSaleText(firstPart->mpParam->Name()) : std::string(gShopMenu_Category_None));
    }
    // Tags are fixed rather than counted, so this row keeps 3 even when the parts row is left out.
    add(3, false, gShopMenu_TopList_Item_CardSlot_Title, gShopMenu_TopList_Item_CardSlot_Text);
}

void CMenuShop::callbackScrollButtonList(const char* command, int tag) {
    if (!command) return;
    if (std::string(command) != kBaseName) {
        if (tSaveData* save = tSaveData::Instance()) save->SetLookShop(command);
    }
    // Keeps the table lookup in range whatever tag arrives: 7 becomes 3 and -1 becomes 0.
    const int type = std::clamp(tag, 0, kShopTypeCount - 1);
    if (CSceneManager* scenes = CSceneManager::mpInstance)
        scenes->_State(kShopTypeSceneNames[static_cast<size_t>(type)], nullptr, true);
    // The shop tab is refreshed last, after the sale has been marked as seen.
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance)
        frame->RefreshGlobalMenu(kShopTabMask, true);
}
