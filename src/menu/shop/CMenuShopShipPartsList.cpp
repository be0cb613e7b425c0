/*
 * Sells ship parts for items and gold, and keeps the static, sorted cache of the parts still to be
 * bought. A refresh sorts the parts on sale, then leaves out locked, owned and ordered ones; each
 * build of the list starts with one and makes a row per entry. A tapped row selects a part and
 * fills the dialog's picture and price rows, and Buy checks the holdings before it starts the
 * purchase scene or shows the shortages. Sort list and cache both point into the master tables, so
 * the getters compare the table stamp and empty them when it differs.
 */
#include "menu/shop/CMenuShopShipPartsList.h"

#include <algorithm>

#include "app/CAppModalUI2.h"
#include "app/CAppSound.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CResourceData.h"
#include "data/CSaveData.h"
#include "data/CUserData.h"
#include "data/tItemParam.h"
#include "data/tMapListData.h"
#include "data/tPartsParam.h"
#include "effect/CPart.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/shop/CShopPrice.h"
#include "ui/CDialogTexts.h"
#include "ui/common/CUIScrollButtonList.h"

bool CMenuShopShipPartsList::mIsNew = false;
std::deque<CAppShipPartsSort::tSortNode> CMenuShopShipPartsList::mSortList;
std::vector<CMenuShopShipPartsList::tShopCache> CMenuShopShipPartsList::mShopCacheList;
uint64_t CMenuShopShipPartsList::mShopCacheStamp = 0;

namespace {

// No map id means no condition; with one, the part stays locked while the map data is missing.
bool IsUnlocked(const tPartsParam& part) {
    const char* mapId = part.UnlockMapId();
    if (!mapId || !*mapId) return true;
    const tMapListData* maps = tMapListData::Instance();
    return maps && maps->IsClearMap(mapId);
}

bool IsInLibrary(const tPartsParam& part) {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    if (!user) return false;
    return std::any_of(user->mPartsList.begin(), user->mPartsList.end(),
                       [&part](const tUserPartsOne& one) { return one.mPartsId == part.Id(); });
}

// Keeps a part that is ordered, but not among the user's parts, from being offered again.
bool IsOnOrder(const tPartsParam& part) {
    const tUserOrder* orders = tUserOrder::Instance();
    return orders && orders->GetOne(part.Id());
}

}  // namespace

// Returns the time used for the sale filter so that AddGoodsList can work out the remaining terms
// from the same moment.
time_t CMenuShopShipPartsList::RefreshShopCache() {
    mShopCacheList.clear();
    mShopCacheStamp = CResourceData::TablesStamp();
    mIsNew = false;
    const time_t now = CGameTool::MenuData::GameTime();
    std::vector<const tPartsParam*> onSale;
    tPartsParam::Find(now, onSale);
    mSortList.clear();
    for (const tPartsParam* part : onSale) {
        mSortList.emplace_back();
        mSortList.back().Initialize(part);
    }
    // Sorting comes before the filter, so the cache takes over the shop order and needs no sort of
    // its own.
    CAppShipPartsSort::Sort(&mSortList, CAppShipPartsSort::tSortListType::kShopOrder);
    const tSaveData* save = tSaveData::Instance();
    for (const CAppShipPartsSort::tSortNode& node : mSortList) {
        const tPartsParam* part = node.mParam;
        if (!part || !part->Id() || !IsUnlocked(*part) || IsInLibrary(*part) || IsOnOrder(*part)) continue;
        const bool isNew = !(save && save->IsLookShopParts(part->Id()));
        mShopCacheList.push_back({part, isNew});
        mIsNew = mIsNew || isNew;
    }
    return now;
}

// Entries made before the master tables were replaced point into freed rows: drop them.
static void DropStaleShopCache() {
    if (CMenuShopShipPartsList::mShopCacheStamp == CResourceData::TablesStamp()) return;
    CMenuShopShipPartsList::mShopCacheList.clear();
    CMenuShopShipPartsList::mSortList.clear();
}

const CMenuShopShipPartsList::tShopCache* CMenuShopShipPartsList::GetShopCacheBegin() {
    DropStaleShopCache();
    return mShopCacheList.empty() ? nullptr : &mShopCacheList.front();
}

// The last entry itself, not one past it: with a single entry this equals GetShopCacheBegin, so a
// loop has to include it.
const CMenuShopShipPartsList::tShopCache* CMenuShopShipPartsList::GetShopCacheEnd() {
    DropStaleShopCache();
    return mShopCacheList.empty() ? nullptr : &mShopCacheList.back();
}

const char* const gShopMenu_ShipPartsList_Title = "パーツショップ";
const char* const gShopMenu_ShipPartsList_Text_Def = "硬さ : %d";
const char* const gShopMenu_ShipPartsList_Text_Result_OK = "購入可能";
const char* const gShopMenu_ShipPartsConfirm_Text = "%s %d個\n  (%d個所持)\n";
const char* const gShopMenu_ShipPartsConfirm_Text_Gold = "%dゴールド";

namespace {

constexpr const char* kListLogTag = "CMenuShopShipPartsList";
constexpr const char* kHpFormat = "HP : %d\n";

}  // namespace

// The sort list is shared by all instances and refilled by the refresh; the cache keeps its own
// part pointers and is not affected.
CMenuShopShipPartsList::CMenuShopShipPartsList() {
    mSortList.clear();
}

CMenuShopShipPartsList* CMenuShopShipPartsList::create(nListType type) {
    auto* list = new CMenuShopShipPartsList();
    if (!list->Initialize(type)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

void CMenuShopShipPartsList::AddTitle() {
    AddTitleRow(gShopMenu_ShipPartsList_Title);
}

void CMenuShopShipPartsList::AddGoodsList() {
    const time_t now = RefreshShopCache();
    mUniqueValue = static_cast<int64_t>(now);
    tSaveData* save = tSaveData::Instance();
    for (const tShopCache& entry : mShopCacheList) {
        const tPartsParam& part = *entry.mpParam;
        tUIScrollButtonItemData row;
        row.mName = part.Id();
        row.mIsNew = entry.mIsNew;
        if (save) save->SetLookShopParts(part.Id());
        CPart* widget = CPart::create(part.Id());
        row.mpIconWidget = widget;
        row.mIconWidgetKind = tUIScrollButtonItemData::kIconPart;
        row.mIsIconLongTap = widget != nullptr;
        row.mpLongTapTarget = widget;
        row.mLongTapHandler = eng::CallFuncOSelector(&CPart::longTapEvent);
        row.mAttributePicture = CShopPrice::Format(kAttributeFormat, static_cast<int>(part.Element()));
        row.mText[0] = part.Name() ? part.Name() : "";
        // The HP format ends in a line break, so HP 120 and hardness 30 share this slot as two
        // lines, HP : 120 above 硬さ : 30.
        row.mText[1] =
            CShopPrice::Format(kHpFormat, static_cast<int>(part.Hp())) +
            CShopPrice::Format(gShopMenu_ShipPartsList_Text_Def, static_cast<int>(part.Hardness()));
        row.mText[2] = TermText(part.IsTermEnable(), part.GetRemainingTime(now));
        row.mText[3] = IsPossibleBuy(part, nullptr) ? gShopMenu_ShipPartsList_Text_Result_OK : "";
        row.mAttentionText = part.Caption() ? part.Caption() : "";
        mList->AddButtonItem(row);
    }
    if (mShopCacheList.empty()) AddSoldOutCategory();
    mIsNew = false;
}

bool CMenuShopShipPartsList::IsPossibleBuy(const tPartsParam& part, std::string* text) {
    CShopPrice::tShortage shortage;
    for (int i = 0; i < tPartsParam::kNumPrices; ++i)
        shortage.Item(part.PriceItemId(i), part.PriceItemCount(i));
    shortage.Gold(part.PriceMoney());
    if (text) *text = shortage.mText;
    return shortage.mCovered;
}

// Gives the text and icon for one price kind; false means the kind has no price and leaves both
// outputs as they were. Kinds other than kPriceGold are used directly as item slots of the part.
// Gold returns true even at 0, so it takes a row in any case.
bool CMenuShopShipPartsList::CreatePriceString(int kind, const tPartsParam& part, std::string* text,
                                               std::string* icon) {
    if (kind == kPriceGold) {
        if (text)
            *text =
                CShopPrice::Format(gShopMenu_ShipPartsConfirm_Text_Gold, static_cast<int>(part.PriceMoney()));
        if (icon) *icon = kGoldIcon;
        return true;
    }
    const char* itemId = part.PriceItemId(kind);
    if (!itemId || !*itemId) return false;
    // For 3 asked and 5 held this reads: the item name and 3個, then (5個所持) on the next line.
    if (text) {
        *text = CShopPrice::Format(gShopMenu_ShipPartsConfirm_Text, CShopPrice::ItemName(itemId).c_str(),
                                   static_cast<int>(part.PriceItemCount(kind)), CShopPrice::ItemHeld(itemId));
    }
    if (icon) {
        const tItemParam* item = tItemParam::Find(itemId);
        if (item) {
            item->IconTexName(icon);
        } else {
            // An item without a record must not leave an old icon name in the caller's string.
            icon->clear();
        }
    }
    return true;
}

void CMenuShopShipPartsList::callbackScrollButtonListUnique(const char* command, int) {
    if (!command) return;
    // True also means that mBuyDialog exists, which the last line relies on.
    if (!SetBuyConfirmParam(command)) return;
    SetDialogShow_Buy(true);
    // Showing the dialog enables every button; the part picture takes no touch.
    if (eng::ui::Widget* button = mBuyDialog->GetWidgetByName(kIconButton)) button->setTouchEnabled(false);
}

bool CMenuShopShipPartsList::SetBuyConfirmParam(const char* partId) {
    const tPartsParam* part = tPartsParam::Find(partId);
    if (!part) {
        eng::LogTagged(eng::LogLevel::Warning, kListLogTag, "no part record %s", partId ? partId : "");
        return false;
    }
    mSelectParts = part;
    if (!mBuyDialog) return false;
    if (eng::ui::Widget* button = mBuyDialog->GetWidgetByName(kIconButton)) {
        // The dialog is reused for each selection, so the picture of the previous part goes before
        // the new one is added.
        if (eng::Node* old = button->getChildByName(CPart::kWidgetName))
            old->removeFromParentAndCleanup(true);
        if (CPart* widget = CPart::create(part->Id())) {
            const eng::Size size = button->getSize();
            widget->setPosition(eng::Point(size.width * 0.5f, size.height * 0.5f));
            button->addChild(widget);
            widget->ShowLarge(true, size);
        }
        button->setTouchEnabled(false);
    }
    mBuyDialog->SetLabelText(CAppModalUI2::kLabelTitle, part->Name() ? part->Name() : "");
    // Rows count from 1, as in the widget names, and advance only for kinds that have a price, so
    // no gaps appear. If just two kinds have one, they fill rows 1 and 2.
    int row = 1;
    for (int kind = 0; kind < kPriceKindCount; ++kind) {
        std::string text;
        std::string icon;
        if (!CreatePriceString(kind, *part, &text, &icon)) continue;
        SetPriceRow(row++, &text, &icon);
    }
    // Hides the rows left over, which may still hold prices of an earlier part.
    for (; row <= kPriceKindCount; ++row) SetPriceRow(row, nullptr, nullptr);
    mBuyDialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_Buy);
    mBuyDialog->SetReleaseDelegate(
        CAppModalUI2::kButton1, this,
        eng::CallFuncOSelector(&CMenuShopShipPartsList::callbackReleaseButton_Buy));
    mBuyDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                   eng::CallFuncOSelector(&CMenuShopBaseList::callbackReleaseButton_Close));
    return true;
}

// A null text hides the row; otherwise icon must be given too, since it is dereferenced below. A
// missing widget is logged and the other one is still updated.
void CMenuShopShipPartsList::SetPriceRow(int row, const std::string* text, const std::string* icon) {
    const std::string labelName = CShopPrice::Format(kRowTextFormat, row);
    const std::string pictureName = CShopPrice::Format(kRowPictureFormat, row);
    eng::ui::Widget* label = mBuyDialog->GetWidgetByName(labelName.c_str());
    eng::ui::Widget* picture = mBuyDialog->GetWidgetByName(pictureName.c_str());
    const bool shown = text != nullptr;
    if (!label || !picture) {
        eng::LogTagged(eng::LogLevel::Error, kListLogTag, "the buy dialog lacks %s or %s", labelName.c_str(),
                       pictureName.c_str());
    }
    if (label) {
        label->setEnabled(shown);
        label->setVisible(shown);
        // Another kind of label is shown or hidden but keeps its text.
        if (auto* bm = dynamic_cast<eng::ui::LabelBMFont*>(label)) bm->setText(shown ? *text : std::string());
    }
    if (picture) {
        picture->setEnabled(shown);
        picture->setVisible(shown);
        if (shown) CUIScrollItemUtil::SetImage(eng::ui::WidgetAs<eng::ui::ImageView>(picture), true, *icon);
    }
}

void CMenuShopShipPartsList::callbackReleaseButton_Buy(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    if (!mSelectParts) return;
    std::string text;
    // Checked on the press because the dialog opens for a listed part whether or not the player
    // can pay for it.
    mIsLastBuyPossible = IsPossibleBuy(*mSelectParts, &text);
    if (mIsLastBuyPossible) {
        SetResultText(
            CShopPrice::Format(gShopMenu_Result_OKText, mSelectParts->Name() ? mSelectParts->Name() : ""));
        // The part id has to be in the user data before the scene change, since the scene is given
        // no parameter.
        if (CUserData* user = TSingleton<CUserData>::mpInstance)
            user->mOrder.mBuyPartsId = mSelectParts->Id();
        mIsPurchaseSent = true;
        if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kBuyScene, nullptr, true);
        return;
    }
    // Nothing is sent on a shortage: mIsPurchaseSent stays as it was and the result dialog opens
    // at once.
    SetResultText(text);
    SetDialogShow_Result(true);
}

void CMenuShopShipPartsList::callbackReleaseButton_OK(eng::Ref*) {
    ResultOk();
}
