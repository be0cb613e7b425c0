/*
 * Lists the card-slot goods that can still be bought and carries one through confirmation to the
 * buy request. AddGoodsList filters the records by free box space and past purchases, and each row
 * is named with its goods id. Pressing a row brings that id back, selects the record and fills the
 * buy dialog. The buy button then checks the gems: enough means the result text is prepared and
 * the request scene opened, too few means a shortage notice over the dialog. The base class shows
 * the success result on return.
 */
#include "menu/shop/CMenuShopCardSlotList.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/CAppModalUI2.h"
#include "app/CAppSound.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "bridge/C5Rocks.h"
#include "data/CUserData.h"
#include "data/tCardParam.h"
#include "data/tItemParam.h"
#include "data/tShopParam.h"
#include "engine/base/Log.h"
#include "ui/common/CUIScrollButtonList.h"

const char* const gShopMenu_CardSlotList_Title = "キャラ枠拡張ショップ";
const char* const gShopMenu_CardSlotList_Text = "秘宝石 %d個";
const char* const gShopMenu_CardSlotConfirm_Title = "キャラ枠の拡張";
// The first number is the price and the second the slots gained, so the arguments must keep that
// order: price 5 and 10 slots give "キャラ枠を秘宝石5個で10枠拡張します。"
const char* const gShopMenu_CardSlotConfirm_Text = "キャラ枠を秘宝石%d個で%d枠拡張します。";
const char* const gShopMenu_CardSlotConfirm_BonusText = "※%sが\n%d枚付いてきます。";
const char* const gShopMenu_CardSlotConfirm_Button = "拡張する";
const char* const gShopMenu_CardSlotResult_OKText = "キャラ枠を\n拡張しました。";

namespace {

constexpr const char* kLogTag = "CMenuShopCardSlotList";
constexpr const char* kEventCategory = "消費詳細";
constexpr const char* kEventName = "カード枠拡張";

// The arguments go to snprintf unchecked, so they must match the format's %d and %s exactly;
// callers therefore cast record values to int. The result is cut at 511 bytes plus the terminator.
template <class... Args>
std::string Format(const char* format, Args... args) {
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

CUserData* User() {
    return TSingleton<CUserData>::mpInstance;
}

// Purchases so far of one goods id, taken from the first matching entry. No user data, a null id
// or no entry all count as 0.
int BoughtCount(const char* goodsId) {
    const CUserData* user = User();
    if (!user || !goodsId) return 0;
    for (const tUserGoodsOne& one : user->mBuyCountList) {
        if (one.mGoodsId == goodsId) return one.mNum;
    }
    return 0;
}

}  // namespace

CMenuShopCardSlotList* CMenuShopCardSlotList::create(nListType type) {
    auto* list = new CMenuShopCardSlotList();
    // Initialize reaches this class's AddTitle and AddGoodsList, which works because the object is
    // fully constructed by now. On failure the release drops the object instead of handing it to
    // the autorelease pool.
    if (!list->Initialize(type)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

void CMenuShopCardSlotList::AddTitle() {
    AddTitleRow(gShopMenu_CardSlotList_Title);
}

// Relies on RefreshList having made mList and emptied it; mList is not tested here.
void CMenuShopCardSlotList::AddGoodsList() {
    const tItemParam* box = tItemParam::Find(kCardBoxItem);
    const CUserData* user = User();
    const int largest = box ? static_cast<int>(box->Limit()) : 0;
    if (!box)
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "no %s record: no box size to grow to", kCardBoxItem);
    // Free space left to buy: a limit of 200 with a box of 190 leaves 10, so a pack of 10 is
    // listed and a pack of 20 is skipped below. Without the item record the limit is 0 and the
    // sold-out line appears.
    const int remaining = largest - (user ? user->mStatus.mCardMax : 0);
    if (remaining < 1) {
        AddSoldOutCategory();
        return;
    }
    const time_t now = CGameTool::MenuData::GameTime();
    std::vector<const tGoodsParam*> goods;
    tGoodsParam::Find(tGoodsParam::kKindCardSlot, now, goods);
    int rows = 0;
    for (const tGoodsParam* one : goods) {
        // A pack with limit 3 disappears after the third purchase. A limit of 0 hides it from the
        // start, since 0 >= 0.
        if (BoughtCount(one->Id()) >= static_cast<int>(one->Limit())) continue;
        if (static_cast<int>(one->GiveCount()) > remaining) continue;
        tUIScrollButtonItemData row;
        // The row's name is what the press callback receives as its command, so it must be the
        // goods id.
        row.mName = one->Id();
        row.mIsIconAtlas = true;
        row.mIconPicture = kIcon;
        row.mText[0] = one->Title() ? one->Title() : "";
        row.mText[1] = Format(gShopMenu_CardSlotList_Text, static_cast<int>(one->Price()));
        row.mText[3] = TermText(one->IsTermEnable(), one->GetRemainingTime(now));
        row.mAttentionText = one->Description() ? one->Description() : "";
        if (mList->AddButtonItem(row)) ++rows;
    }
    // Counts rows really added, so the sold-out line also appears when every pack was filtered out
    // or refused by the list.
    if (rows == 0) AddSoldOutCategory();
}

void CMenuShopCardSlotList::callbackScrollButtonListUnique(const char* command, int) {
    if (!command) return;
    if (SetBuyConfirmParam(command)) SetDialogShow_Buy(true);
}

// The dialog is shared by all rows, so its texts and button targets are set again for each
// selection before it is shown.
bool CMenuShopCardSlotList::SetBuyConfirmParam(const char* goodsId) {
    if (!SelectGoods(goodsId)) return false;
    const tGoodsParam* goods = mSelectGoods;
    if (!mBuyDialog) return false;
    mBuyDialog->SetIconTextrue(CAppModalUI2::kTextureSmenu02);
    mBuyDialog->SetLabelText(CAppModalUI2::kLabelTitle, gShopMenu_CardSlotConfirm_Title);
    std::string text = Format(gShopMenu_CardSlotConfirm_Text, static_cast<int>(goods->Price()),
                              static_cast<int>(goods->GiveCount())) +
                       "\n";
    if (const char* bonus = goods->BonusId(); bonus && *bonus) {
        const tCardParam* card = tCardParam::Find(bonus);
        // Falls back to the raw id when the card has no record or name. The bonus count is always
        // shown as 1.
        text += Format(gShopMenu_CardSlotConfirm_BonusText, card && card->Name() ? card->Name() : bonus, 1) +
                "\n";
    }
    mBuyDialog->SetLabelText(CAppModalUI2::kLabel1, text.c_str());
    mBuyDialog->SetButtonText(CAppModalUI2::kButton1, gShopMenu_CardSlotConfirm_Button);
    mBuyDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                   eng::CallFuncOSelector(&CMenuShopCardSlotList::callbackReleaseButton_Buy));
    mBuyDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                   eng::CallFuncOSelector(&CMenuShopBaseList::callbackReleaseButton_Close));
    return true;
}

// Goods without a pay item pass without a gem check. With 4 gems and a price of 5 it returns false
// and writes the item's name followed by "が足りません。"; on success the text is left untouched.
bool CMenuShopCardSlotList::IsPossibleBuy(std::string* text) const {
    if (!mSelectGoods) return false;
    const char* payItem = mSelectGoods->PayItemId();
    if (!payItem || !*payItem) return true;
    const CUserData* user = User();
    if (user && user->GetGem() >= static_cast<int32_t>(mSelectGoods->Price())) return true;
    if (text) {
        const tItemParam* item = tItemParam::Find(payItem);
        *text = std::string(item && item->Name() ? item->Name() : payItem) + gShopMenu_Result_NGText;
    }
    return false;
}

void CMenuShopCardSlotList::callbackReleaseButton_Buy(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    if (!mSelectGoods) return;
    std::string text;
    mIsLastBuyPossible = IsPossibleBuy(&text);
    if (mIsLastBuyPossible) {
        // The success text is set before the request goes out, because ReInitialize shows the
        // dialog without filling it.
        text = gShopMenu_CardSlotResult_OKText;
        SetResultText(text);
        // The scene change below passes no parameter, so the chosen id is left in the user data
        // beforehand.
        if (CUserData* user = User()) user->mBuyGoodsId = mSelectGoods->Id();
        mIsPurchaseSent = true;
        if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kBuyScene, nullptr, true);
        return;
    }
    SetResultText(text);
    SetDialogShow_Result(true);
}

void CMenuShopCardSlotList::callbackReleaseButton_OK(eng::Ref*) {
    // Both values are copied before ResultOk, which may pop the scene and destroy this list;
    // afterwards only locals are used. The event is sent for a purchase outside dialog mode, not
    // for a shortage.
    const bool bought = mIsLastBuyPossible && mType != kListInDialog;
    const std::string goodsId = mSelectGoods && mSelectGoods->Id() ? mSelectGoods->Id() : "";
    ResultOk();
    if (bought) C5Rocks::trackEvent(kEventCategory, kEventName, goodsId.c_str(), nullptr);
}
