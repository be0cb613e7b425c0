/*
 * Lists the gem packs on sale and takes one through confirmation, check and result. Building the
 * rows also restarts the purchase kit, and update polls it each frame until it answers, with a
 * loading dialog up meanwhile. A tapped row fills the buy dialog; its Buy button records the gem
 * count and starts the check scene, whose callback picks the next scene. When control returns,
 * ReInitialize compares the gem count with the recorded one and either shows the prepared result
 * or closes the list.
 */
#include "menu/shop/CMenuShopGemList.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tItemParam.h"
#include "data/tShopParam.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "menu/shop/CMenuShop.h"
#include "menu/shop/CMenuShopGemBuy.h"
#include "menu/shop/CMenuShopGemBuyError.h"
#include "menu/shop/CShopPrice.h"
#include "network/CNetworkSceneErrorToTitle.h"
#include "ui/CDialogTexts.h"
#include "ui/common/CUIScrollButtonList.h"

const char* const gShopMenu_GemList_Title = "秘宝石ショップ";
const char* const gShopMenu_GemList_Yen = "円";
const char* const gShopMenu_Confirm_Title = "%sの購入";
const char* const gShopMenu_GemConfirm_Text1 = "秘宝石%d個を %s円 で購入します。";
const char* const gShopMenu_Confirm_BonusText = "※おまけ：%sが%d個付いてきます。";
const char* const gShopMenu_GemConfirm_Text2 = "※秘宝石所持数:%d個";
const char* const gShopMenu_GemResult_Text = "%s\nを購入しました。";

namespace {


CUserData* User() {
    return TSingleton<CUserData>::mpInstance;
}

// Reads 0 without user data, so a comparison of two such readings finds no change.
int32_t Gems() {
    const CUserData* user = User();
    return user ? user->GetGem() : 0;
}

std::string Comma(unsigned value) {
    std::string text;
    CAppTool::StringConvertByComma(value, &text);
    return text;
}

}  // namespace

// The loading dialog is made through the manager, so it has to be closed here if the list goes
// while the kit is still starting.
CMenuShopGemList::~CMenuShopGemList() {
    CloseLoading();
}

CMenuShopGemList* CMenuShopGemList::create(nListType type) {
    auto* list = new CMenuShopGemList();
    if (!list->Initialize(type)) {
        list->release();
        return nullptr;
    }
    // The kit is polled from update; unscheduled, the loading dialog would stay up.
    list->scheduleUpdate();
    list->autorelease();
    return list;
}

void CMenuShopGemList::AddTitle() {
    AddTitleRow(gShopMenu_GemList_Title);
}

void CMenuShopGemList::AddGoodsList() {
    // One reading of the clock serves both the sale filter and the remaining time, so the two
    // agree.
    const time_t now = CGameTool::MenuData::GameTime();
    std::vector<const tGoodsParam*> goods;
    tGoodsParam::Find(tGoodsParam::kKindGem, now, goods);
    for (const tGoodsParam* one : goods) {
        tUIScrollButtonItemData row;
        row.mName = one->Id();
        row.mIsIconAtlas = true;
        row.mIconPicture = CMenuShop::kShopTypeIconNames[0];
        row.mText[0] = one->Title() ? one->Title() : "";
        row.mText[1] = Comma(one->Price()) + " " + gShopMenu_GemList_Yen;
        row.mText[2] = TermText(one->IsTermEnable(), one->GetRemainingTime(now));
        row.mAttentionText = one->Description() ? one->Description() : "";
        mList->AddButtonItem(row);
    }
    // The kit is restarted on every build; its start-up is polled a frame at a time under the loading
    // dialog instead of blocking.
    CMenuShopGemBuy::InitializePalvexPurchase();
    mPollingKit = true;
    // A rebuild during start-up keeps the dialog already up; making another would lose the pointer
    // to the first.
    if (!mLoading) {
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance)
            mLoading = dialogs->CreateModalUI(CAppModalUI2::kUILoading, CAppModalUI2::kZorderTopmost, false,
                                              nullptr);
    }
}

void CMenuShopGemList::update(float) {
    if (!mPollingKit) return;
    // A scene change below may take this list down: it lives to the end of the frame.
    retain();
    autorelease();
    PollPurchaseKit();
}

void CMenuShopGemList::PollPurchaseKit() {
    const CMenuShopGemBuy::ePalvexPurchaseInit answer = CMenuShopGemBuy::PollInitializePalvexPurchase();
    // Busy leaves the flag and the dialog alone, so the next update asks again.
    if (answer == CMenuShopGemBuy::kPalvexInitBusy) return;
    // Cleared before the scene change, so one answer is acted on once.
    mPollingKit = false;
    CloseLoading();
    if (answer == CMenuShopGemBuy::kPalvexInitRestored) {
        if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kRestoreScene, nullptr, true);
    }
}

void CMenuShopGemList::CloseLoading() {
    if (!mLoading) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mLoading);
    // The destructor calls this again; null makes that call do nothing.
    mLoading = nullptr;
}

void CMenuShopGemList::callbackScrollButtonListUnique(const char* command, int) {
    if (!command) return;
    if (SetBuyConfirmParam(command)) SetDialogShow_Buy(true);
}

bool CMenuShopGemList::SetBuyConfirmParam(const char* goodsId) {
    if (!SelectGoods(goodsId)) return false;
    // Dereferenced unchecked from here on, so SelectGoods has to set it whenever it returns true.
    const tGoodsParam* goods = mSelectGoods;
    if (!mBuyDialog) return false;
    mBuyDialog->SetIconTextrue(CAppModalUI2::kTextureSmenu00);
    const std::string gemName = CShopPrice::ItemName(goods->GiveItemId());
    mBuyDialog->SetLabelText(CAppModalUI2::kLabelTitle,
                             CShopPrice::Format(gShopMenu_Confirm_Title, gemName.c_str()).c_str());
    std::string text = CShopPrice::Format(gShopMenu_GemConfirm_Text1, static_cast<int>(goods->GiveCount()),
                                          Comma(goods->Price()).c_str()) +
                       "\n";
    // A null or empty bonus id adds no line. For 10 gems at 480 with no bonus and 3 held, the text
    // is 秘宝石10個を 480円 で購入します。 and, below it, ※秘宝石所持数:3個.
    if (const char* bonus = goods->BonusId(); bonus && *bonus) {
        text += CShopPrice::Format(gShopMenu_Confirm_BonusText, CShopPrice::ItemName(bonus).c_str(),
                                   static_cast<int>(goods->BonusCount())) +
                "\n";
    }
    text += CShopPrice::Format(gShopMenu_GemConfirm_Text2, static_cast<int>(Gems()));
    mBuyDialog->SetLabelText(CAppModalUI2::kLabel1, text.c_str());
    mBuyDialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_Buy);
    mBuyDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                   eng::CallFuncOSelector(&CMenuShopGemList::callbackReleaseButton_Buy));
    mBuyDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                   eng::CallFuncOSelector(&CMenuShopBaseList::callbackReleaseButton_Close));
    return true;
}

void CMenuShopGemList::callbackReleaseButton_Buy(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    if (!mSelectGoods) return;
    // Tells ReInitialize that the next return to this list follows a purchase attempt; without it
    // that call does nothing.
    mIsPurchaseSent = true;
    // Has to be read before the check scene starts, as ReInitialize judges the outcome by the
    // difference.
    mGemsBefore = Gems();
    if (CUserData* user = User()) user->mStatus.mPurchaseGoodsId = mSelectGoods->Id();
    auto* param = CNetworkSceneErrorToTitle::CParam::create(
        nullptr,
        eng::CallFunc::create(this, eng::CallFuncSelector(&CMenuShopGemList::callbaclPreAgeCheckFinish)),
        nullptr, nullptr);
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kCheckScene, param, true);
    // Only prepares the text; ReInitialize shows it if the gem count has changed.
    SetResultConfirmParam();
}

void CMenuShopGemList::callbaclPreAgeCheckFinish() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    const CUserData* user = User();
    if (!scenes || !user) return;
    // 0 starts the purchase and -1 asks for the age; any other value, 1 or -2 alike, opens the
    // limit notice.
    const int32_t check = user->mStatus.mPurchaseCheck;
    if (check == kCheckAllowed) {
        scenes->_State(kPurchaseScene, nullptr, false);
    } else if (check == kCheckNoAge) {
        scenes->_State(kAgeScene, nullptr, false);
    } else {
        scenes->_State(kErrorScene,
                       CMenuShopGemBuyError::CInitData::create(CMenuShopGemBuyError::kKindMonthlyLimit),
                       false);
    }
}

void CMenuShopGemList::SetResultConfirmParam() {
    const char* name = mSelectGoods && mSelectGoods->Title() ? mSelectGoods->Title() : "";
    SetResultText(CShopPrice::Format(gShopMenu_GemResult_Text, name));
}

void CMenuShopGemList::ReInitialize() {
    if (!mIsPurchaseSent) return;
    mIsPurchaseSent = false;
    // The count alone decides: 50 before and 50 after closes the list, 50 before and 60 after
    // shows the result.
    if (Gems() == mGemsBefore) {
        // Nothing was bought: the list closes. The pop destroys it; nothing of it is touched afterwards.
        retain();
        autorelease();
        PopScene();
        return;
    }
    // The Buy handler leaves its dialog up, so it is hidden before the result appears.
    SetDialogShow_Buy(false);
    SetDialogShow_Result(true);
    RefreshStatusBar();
}

void CMenuShopGemList::callbackReleaseButton_OK(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    PopScene();
}
