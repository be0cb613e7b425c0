#include "menu/shop/CMenuShopGemBuy.h"

#include <string>
#include <vector>

#include "bridge/PalvexPurchase.h"
#include "data/tShopParam.h"
#include "engine/base/Log.h"
#include "network/CNetworkManager.h"

namespace {

constexpr const char* kLogTag = "CMenuShopGemBuy";
// Whether the kit was started since it was last finalised.
bool gPalvexStarted = false;

}  // namespace

// No start yet: a poll answers timed out.
CMenuShopGemBuy::ePalvexPurchaseInit CMenuShopGemBuy::mPalvexInit = CMenuShopGemBuy::kPalvexInitTimedOut;

void CMenuShopGemBuy::InitializePalvexPurchase() {
    std::vector<const tGoodsParam*> goods;
    tGoodsParam::Find(tGoodsParam::kKindGem, goods);
    FinalizePalvexPurchase();
    const std::string payload = CNetworkManager::GetURL(CNetworkManager::kUrlDeveloperPayload);
    const std::string validate = CNetworkManager::GetURL(CNetworkManager::kUrlValidatePurchase);
    const std::string restore = CNetworkManager::GetURL(CNetworkManager::kUrlRestorePurchase);
    PalvexPurchase::Initialize(payload.c_str(), validate.c_str(), restore.c_str(), kPalvexSaveFile);
    for (const tGoodsParam* one : goods) {
        const char* product = one->pProductId();
        // A gem pack without a product id cannot be sold: the kit is not told of it.
        if (!product || !*product) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "goods %s has no product id, left out", one->Id());
            continue;
        }
        PalvexPurchase::AddProductID(product);
    }
    PalvexPurchase::InitializeLibrary();
    gPalvexStarted = true;
    mPalvexInit = kPalvexInitBusy;
}

CMenuShopGemBuy::ePalvexPurchaseInit CMenuShopGemBuy::PollInitializePalvexPurchase() {
    if (!gPalvexStarted) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the purchase kit was polled before it was started");
        return kPalvexInitTimedOut;
    }
    if (mPalvexInit != kPalvexInitBusy) return mPalvexInit;
    switch (PalvexPurchase::WaitInitializeLibrary()) {
        case PalvexPurchase::kInitBusy:
            return kPalvexInitBusy;
        case PalvexPurchase::kInitTimedOut:
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "the purchase kit did not start: nothing restored");
            mPalvexInit = kPalvexInitTimedOut;
            return mPalvexInit;
        case PalvexPurchase::kInitReady:
            break;
    }
    if (PalvexPurchase::IsUntreatedTransaction()) {
        PalvexPurchase::ExecUnTreatedTramsaction();
        PalvexPurchase::GetProductId();
    }
    const bool restored = PalvexPurchase::IsRestorePurchase();
    if (restored) {
        PalvexPurchase::RestoreExec();
        PalvexPurchase::GetProductId();
    }
    mPalvexInit = restored ? kPalvexInitRestored : kPalvexInitNotRestored;
    return mPalvexInit;
}

void CMenuShopGemBuy::FinalizePalvexPurchase() {
    PalvexPurchase::Finalize();
    gPalvexStarted = false;
    mPalvexInit = kPalvexInitTimedOut;
}
