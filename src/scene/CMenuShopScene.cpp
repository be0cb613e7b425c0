/*
 * Registers the shop's scenes in one key table and reports finished purchases to analytics. Each
 * success handler reads the bought id from the CUserData singleton, looks up its master record,
 * sends what that record yields and then calls its base's NetworkSuccess. The base call comes
 * last, so the report reads the player data before the scene moves on. A missing player or master
 * record drops just the report parts that depend on it; the base call is made regardless.
 */
#include "scene/CMenuShopScene.h"

#include "app/CGameTool.h"
#include "bridge/C5Rocks.h"
#include "bridge/CPartyTrack.h"
#include "data/CUserData.h"
#include "data/tMapParam.h"
#include "data/tPartsParam.h"
#include "data/tShopParam.h"
#include "network/CNetworkSceneFactory.h"
#include "scene/CSceneAnalytics.h"
#include "scene/CSceneCatalogue.h"

namespace {

using M = CSceneFactoryMethod;
using N = CNetworkManager;
// Given to the makers of the lists, the list dialog and CMenuShopGemBuyPalvexScene; the shop top,
// the age check and the error scene are made without it.
constexpr uint32_t kShown = CSceneBase::kFlagShowUnderPush;

// A request row binds its network action as a template argument, so the action is chosen here and
// not in the scene class. The array must keep static storage, because ShopSceneTable hands out a
// view of it.
const CSceneFactoryMethod kShopScenes[] = {
    {CMenuShopScene::kSceneKey, &ISceneFactoryMethod<CMenuShopScene>, M::kInTable},
    {CMenuShopGemListScene::kSceneKey, &ISceneFactoryMethod<CMenuShopGemListScene, kShown>, M::kInTable},
    {CMenuShopGemListDialogScene::kSceneKey, &ISceneFactoryMethod<CMenuShopGemListDialogScene, kShown>,
     M::kInTable},
    {CMenuShopGemBuyNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuShopGemBuyNetworkScene, N::kDebugBuyGem>, M::kInTable},
    {CMenuPreAgeVerificationNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuPreAgeVerificationNetworkScene, N::kPurchase>, M::kInTable},
    {CMenuAgeVerificationScene::kSceneKey, &ISceneFactoryMethod<CMenuAgeVerificationScene>, M::kInTable},
    {CMenuAgeVerificationNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuAgeVerificationNetworkScene, N::kPurchaseAge>, M::kInTable},
    {CMenuShopGemBuyPalvexScene::kSceneKey, &ISceneFactoryMethod<CMenuShopGemBuyPalvexScene, kShown>,
     M::kInTable},
    {CMenuShopGemBuyErrorScene::kSceneKey, &ISceneFactoryMethod<CMenuShopGemBuyErrorScene>, M::kInTable},
    {CMenuShopGemBuyUpdateNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuShopGemBuyUpdateNetworkScene, N::kUserItem>, M::kInTable},
    {CMenuShopQuestMapListScene::kSceneKey, &ISceneFactoryMethod<CMenuShopQuestMapListScene, kShown>,
     M::kInTable},
    {CMenuShopQuestMapBuyNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuShopQuestMapBuyNetworkScene, N::kQuestBuyMap>, M::kInTable},
    {CMenuShopShipPartsListScene::kSceneKey, &ISceneFactoryMethod<CMenuShopShipPartsListScene, kShown>,
     M::kInTable},
    {CMenuShopShipPartsBuyNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuShopShipPartsBuyNetworkScene, N::kShipBuy>, M::kInTable},
    {CMenuShopCardSlotListScene::kSceneKey, &ISceneFactoryMethod<CMenuShopCardSlotListScene, kShown>,
     M::kInTable},
    {CMenuShopCardSlotBuyNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuShopCardSlotBuyNetworkScene, N::kUserShop>, M::kInTable},
};

// Null while no player data exists, so callers test the result before reading from it.
const CUserData* User() {
    return TSingleton<CUserData>::mpInstance;
}

// Money prices of 0 (goods paid otherwise) are not money spent.
void ReportMoneyPrice(const char* reason, unsigned price) {
    if (price != 0) CSceneAnalytics::MoneySpent(reason, price);
}

}  // namespace

CSceneCatalogue::Table ShopSceneTable() {
    return kShopScenes;
}

// The lookup comes first, so an unknown id sends nothing at all, not even the cohort. A pack
// priced 120 goes out as 120.0 with "JPY" to the analytics and as the integer 120 to the payment
// tracking.
void CMenuShopGemBuyNetworkScene::ReportPurchase(const std::string& goodsId) {
    const tGoodsParam* goods = tGoodsParam::Find(goodsId.c_str());
    if (!goods) return;
    C5Rocks::trackPurchase(goodsId.c_str(), kCurrency, static_cast<double>(goods->Price()), nullptr);
    CPartyTrack::payment(goodsId.c_str(), static_cast<int32_t>(goods->Price()));
    C5Rocks::userGemCohort(CSceneAnalytics::Gems());
}

void CMenuShopGemBuyNetworkScene::NetworkSuccess() {
    // The id is passed on untested; the lookup in ReportPurchase decides whether anything is sent.
    if (const CUserData* user = User()) ReportPurchase(user->mStatus.mPurchaseGoodsId);
    CNetworkSceneBase::NetworkSuccess();
}

void CMenuShopGemBuyUpdateNetworkScene::NetworkSuccess() {
    const CUserData* user = User();
    // This request can also run with no purchase in progress; the id is then empty and the report
    // is skipped.
    if (user && !user->mStatus.mPurchaseGoodsId.empty())
        CMenuShopGemBuyNetworkScene::ReportPurchase(user->mStatus.mPurchaseGoodsId);
    CNetworkSceneErrorToTitle::NetworkSuccess();
}

void CMenuShopQuestMapBuyNetworkScene::NetworkSuccess() {
    if (const CUserData* user = User()) {
        // The price comes from the map master record, not from the server's reply.
        if (const tMapParam* map = tMapParam::Find(user->mMapList.mBuyMapId.c_str()))
            ReportMoneyPrice(kMoneyReason, map->PriceMoney());
    }
    CNetworkSceneBase::NetworkSuccess();
}

void CMenuShopShipPartsBuyNetworkScene::NetworkSuccess() {
    if (const CUserData* user = User()) {
        // The price report and the new mark are independent: a part without a master record, or
        // with a price of 0, is still marked new.
        if (const tPartsParam* part = tPartsParam::Find(user->mOrder.mBuyPartsId.c_str()))
            ReportMoneyPrice(kMoneyReason, part->PriceMoney());
        // The new order is marked new on the order list's next build.
        CGameTool::MenuData::SetNewBuyShipParts(user->mOrder.mBuyPartsId.c_str());
    }
    CNetworkSceneBase::NetworkSuccess();
}

void CMenuShopCardSlotBuyNetworkScene::NetworkSuccess() {
    if (const CUserData* user = User()) {
        const tGoodsParam* goods = tGoodsParam::Find(user->mBuyGoodsId.c_str());
        // The BonusId test must stay ahead of the call, since EvolveItem takes a std::string,
        // which cannot be built from a null pointer. Whether the bonus is an evolve item is
        // checked inside EvolveItem.
        if (goods && goods->BonusId())
            CSceneAnalytics::EvolveItem(CSceneAnalytics::kEventObtain, goods->BonusId(), kItemReason);
    }
    // Outside the player check on purpose of order alone: Gems() gives 0 without a player, so a
    // cohort is sent in either case.
    C5Rocks::userGemCohort(CSceneAnalytics::Gems());
    CNetworkSceneBase::NetworkSuccess();
}
