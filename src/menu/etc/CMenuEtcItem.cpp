/*
 * Builds the page of owned items as a scroll list. init adds the title, then the silver coins,
 * then the other items sorted by ListOrder; addItem turns each id and count into a row with the
 * help of tItemParam. If no row came about, a message takes their place. The list reports back
 * through callbackScrollButtonList, which leaves the page on the back word.
 */
#include "menu/etc/CMenuEtcItem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/tItemParam.h"
#include "data/tUserItem.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "ui/common/CUIScrollButtonList.h"

namespace {
constexpr int kNotListed = -1;
}  // namespace

CMenuEtcItem::~CMenuEtcItem() {
    Terminate();
}

bool CMenuEtcItem::init() {
    if (!eng::Node::init()) return false;
    mLayer = eng::ui::TouchGroup::create();
    addChild(mLayer);
    mList = CUIScrollButtonList::create(mLayer, this, CUIScrollButtonList::kListIconText2);
    if (!mList) {
        eng::LogError("CMenuEtcItem: the item list could not be made");
        // Still a success: the page stands empty without its list, and the back key can leave it.
        return true;
    }
    mList->retain();
    mList->SetEnabled(true);

    tUIScrollTitleItemData title;
    SetTitleData(title, kTitle);
    mList->AddTitleItem(title);

    bool any = false;
    // One row serves all items, since addItem resets it before filling it.
    tUIScrollButtonItemData row;
    const tUserItem* items = tUserItem::Instance();
    if (items && items->GetSilvercoinNum() > 0 &&
        addItem(row, tUserItem::kSilverCoinId, items->GetSilvercoinNum())) {
        mList->AddButtonItem(row);
        any = true;
    }
    // Entries in their items' list order, each once (two items may share an order). Silver coins
    // stand above already.
    struct tEntry {
        // Points into mItemList, so the list must not change while init uses the entries.
        const tUserItemOne* entry;
        int order;
    };
    std::vector<tEntry> entries;
    if (items) {
        for (const tUserItemOne& one : items->mItemList) {
            // The coin row took its count from GetSilvercoinNum(); an entry here would show the
            // coins twice.
            if (one.mItemId == tUserItem::kSilverCoinId) continue;
            const tItemParam* param = tItemParam::Find(one.mItemId.c_str());
            if (!param) {
                eng::LogError("CMenuEtcItem: the player holds item \"%s\", which the master data lacks",
                              one.mItemId.c_str());
                continue;
            }
            if (param->ListOrder() == kNotListed) continue;
            entries.push_back({&one, param->ListOrder()});
        }
    }
    // Stable, so items with equal order keep the order of mItemList: orders 20, 10, 20 become 10,
    // the first 20, the second 20.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const tEntry& a, const tEntry& b) { return a.order < b.order; });
    for (const tEntry& e : entries) {
        // Entries with a count of 0 do not set any, so a player holding nothing else gets the
        // no-item message.
        if (e.entry->mNum == 0 || !addItem(row, e.entry->mItemId.c_str(), e.entry->mNum)) continue;
        mList->AddButtonItem(row);
        any = true;
    }
    if (!any) {
        tUIScrollCategoryItemData none;
        SetNoItemMessage(none, kNoItem);
        mList->AddCategoryItem(none);
    }
    mList->Adjustment();
    // Without it the view opens at the list's end.
    mList->ResetScrollPos();
    mList->CheckScrollEnable();
    return true;
}

// All checks come before the first write, so on false the row is unchanged.
bool CMenuEtcItem::addItem(tUIScrollButtonItemData& row, const char* itemId, int count) {
    if (count == 0 || !itemId) return false;
    const tItemParam* param = tItemParam::Find(itemId);
    if (!param) return false;
    row = tUIScrollButtonItemData();
    row.mName = "button";
    std::string picture;
    param->TexName(&picture);
    row.mIsIconAtlas = true;
    row.mIconPicture = picture;
    row.mText[0] = param->Name() ? param->Name() : "";
    // Bonus gems get the kFree suffix, which sets them apart by name.
    if (std::strcmp(itemId, tUserItem::kBonusGemId) == 0) row.mText[0] += kFree;
    // Large enough: the sign takes two bytes in UTF-8, a 32-bit count at most ten digits, plus the
    // terminator, 13 bytes in all. A count of 3 gives "×3".
    char text[32];
    std::snprintf(text, sizeof text, kCount, static_cast<unsigned>(count));
    row.mText[1] = text;
    row.mIsTouchEnable = false;
    return true;
}

void CMenuEtcItem::SetTitleData(tUIScrollTitleItemData& title, const char* text) {
    title.mName = text ? text : "";
    title.mTitle = title.mName;
    title.mTag = 0;
    title.mHasPicture = false;
}

void CMenuEtcItem::SetNoItemMessage(tUIScrollCategoryItemData& category, const char* text) {
    category.mName = text ? text : "";
    category.mCategory = category.mName;
    category.mTag = 0;
    category.mHasPicture = false;
}

void CMenuEtcItem::callbackScrollButtonList(const char* word, int tag) {
    if (!word) return;
    // Sounds for every word the list sends, while only the back word pops the scene.
    CAppSound::PlaySE(kSoundCancel, false);
    if (std::strcmp(word, CUIScrollButtonList::kBackCommand) == 0) {
        if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    }
}

void CMenuEtcItem::KeyBackClicked() {
    // The back word plays the cancel sound too: twice, as the page always did.
    callbackScrollButtonList(CUIScrollButtonList::kBackCommand, 0);
    CAppSound::PlaySE(kSoundCancel, false);
}

// Clearing mList lets the destructor call this again without a second release. mLayer needs none,
// being held as a child node.
void CMenuEtcItem::Terminate() {
    if (mList) {
        mList->Terminate();
        mList->release();
        mList = nullptr;
    }
}
