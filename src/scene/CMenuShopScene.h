// The shop scene file group: the shop top, the four goods lists (gems, quest maps, ship parts,
// card-slot extensions) with their purchase requests, and the gem purchase road through the age check,
// the platform purchase and the closing request. Every purchase request reports on success what the
// screens wrote into the player data before entering it: money spent, evolve items gained, gem counts
// and gem purchases with their price in yen.
#pragma once

#include <string>

#include "menu/shop/CMenuShop.h"
#include "menu/shop/CMenuShopAgeVerification.h"
#include "menu/shop/CMenuShopCardSlotList.h"
#include "menu/shop/CMenuShopGemBuy.h"
#include "menu/shop/CMenuShopGemBuyError.h"
#include "menu/shop/CMenuShopGemList.h"
#include "menu/shop/CMenuShopQuestMapList.h"
#include "menu/shop/CMenuShopShipPartsList.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneErrorToTitle.h"
#include "scene/THostMakers.h"
#include "scene/THostScene.h"

// A goods list of one list type, with the list's re-entry and back key.
template <class C, CMenuShopBaseList::nListType kType>
class TShopListScene
    : public THostScene<C, tControllerWithArgument<C, kType>, eKeep::kKept, &CMenuShopBaseList::ReInitialize,
                        &CMenuShopBaseList::KeyBackClicked> {};

class CMenuShopScene
    : public THostScene<CMenuShop, tPlainController<CMenuShop>, eKeep::kKept, &CMenuShop::ReInitialize> {
public:
    static constexpr char kSceneKey[] = "menushop";
};

class CMenuShopGemListScene : public TShopListScene<CMenuShopGemList, CMenuShopBaseList::kListOwnLayer> {
public:
    static constexpr char kSceneKey[] = "menushopgemlist";
};

class CMenuShopGemListDialogScene
    : public TShopListScene<CMenuShopGemList, CMenuShopBaseList::kListInDialog> {
public:
    static constexpr char kSceneKey[] = "menushopgemlistdialog";
};

// The development purchase: it sends the test purchase action and reports like a real purchase.
class CMenuShopGemBuyNetworkScene : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "menushopgembuy_prototype_t";
    static constexpr const char* kCurrency = "JPY";

    // The purchase report of the goods in progress, then the base's moving on.
    void NetworkSuccess() override;
    // The report of one bought gem pack: the analytics purchase in yen, the payment tracking and the
    // gem cohort; nothing when the goods master lacks the id.
    static void ReportPurchase(const std::string& goodsId);
};

class CMenuPreAgeVerificationNetworkScene : public CNetworkSceneErrorToTitle {
public:
    static constexpr char kSceneKey[] = "menushoppreageverification_t";
};

class CMenuAgeVerificationScene
    : public THostScene<CMenuShopAgeVerification, tPlainController<CMenuShopAgeVerification>, eKeep::kKept,
                        nullptr, &CMenuShopAgeVerification::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menushopageverification";
};

class CMenuAgeVerificationNetworkScene : public CNetworkSceneErrorToTitle {
public:
    static constexpr char kSceneKey[] = "menushopageverification_t";
};

class CMenuShopGemBuyPalvexScene
    : public THostScene<CMenuShopGemBuy,
                        tControllerWithoutData<CMenuShopGemBuy, CMenuShopGemBuy::CInitData>> {
public:
    static constexpr char kSceneKey[] = "menushopgembuypalvex";
};

class CMenuShopGemBuyErrorScene
    : public THostScene<CMenuShopGemBuyError,
                        tControllerNeedingData<CMenuShopGemBuyError, CMenuShopGemBuyError::CInitData>> {
public:
    static constexpr char kSceneKey[] = "menushopgembuyerror";
};

class CMenuShopGemBuyUpdateNetworkScene : public CNetworkSceneErrorToTitle {
public:
    static constexpr char kSceneKey[] = "menushopgembuyupdate_t";

    // The purchase report when a purchase is in progress, then the kind's success.
    void NetworkSuccess() override;
};

class CMenuShopQuestMapListScene
    : public TShopListScene<CMenuShopQuestMapList, CMenuShopBaseList::kListOwnLayer> {
public:
    static constexpr char kSceneKey[] = "menushopmaplist";
};

class CMenuShopQuestMapBuyNetworkScene : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "menushopmapbuy_t";
    static constexpr const char* kMoneyReason = "地図購入";

    // The map's money price as money spent (none for a price of 0), then the base's moving on.
    void NetworkSuccess() override;
};

class CMenuShopShipPartsListScene
    : public TShopListScene<CMenuShopShipPartsList, CMenuShopBaseList::kListOwnLayerWithPartsDialog> {
public:
    static constexpr char kSceneKey[] = "menushoppartslist";
};

class CMenuShopShipPartsBuyNetworkScene : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "menushopshippartsbuy_t";
    static constexpr const char* kMoneyReason = "パーツ購入";

    // The part's money price as money spent (none for a price of 0), the part marked new for the order
    // list, then the base's moving on.
    void NetworkSuccess() override;
};

class CMenuShopCardSlotListScene
    : public TShopListScene<CMenuShopCardSlotList, CMenuShopBaseList::kListOwnLayer> {
public:
    static constexpr char kSceneKey[] = "menushopcardslotlist";
};

class CMenuShopCardSlotBuyNetworkScene : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "menushopcardslotbuy_t";
    static constexpr const char* kItemReason = "カード枠拡張";

    // The goods' bonus card when it is an evolve item, and the gem cohort, then the base's moving on.
    void NetworkSuccess() override;
};
