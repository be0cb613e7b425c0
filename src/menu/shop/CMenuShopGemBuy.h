// The gem purchase run.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen). Real already: the purchase kit's start-up (the statics below),
// which the home screen and the gem list share.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "ui/CStandInScreen.h"

class CMenuShopGemBuy : public CStandInScreen {
public:
    // The purchase run's parameter (its scene passes none; the goods come from the player status).
    class CInitData : public eng::Ref {
    public:
        // Autoreleased.
        static CInitData* create() {
            auto* data = eng::MakeAutoreleased<CInitData>();
            return data;
        }
    };

    // What a poll of the kit's start-up answers.
    enum ePalvexPurchaseInit : int32_t {
        kPalvexInitBusy = 0,         // still starting: poll again next frame
        kPalvexInitRestored = 1,     // started; a paid purchase was restored and waits to be reported
        kPalvexInitNotRestored = 2,  // started; nothing to restore
        kPalvexInitTimedOut = 3,     // did not start in time, or was never started (logged): no restore
    };

    // The kit's own save file (the kit writes it; the game never does).
    static constexpr const char* kPalvexSaveFile = "SaveFile.txt";

    CMenuShopGemBuy() : CStandInScreen("CMenuShopGemBuy") {}
    // Null (logged) when made to fail; null data is accepted.
    static CMenuShopGemBuy* create(CInitData* data) { return CreateStandIn<CMenuShopGemBuy>(data); }
    // The data it was made from; null when none.
    const CInitData* GetInitData() const { return static_cast<const CInitData*>(GetKeptData()); }

    // Restarts the kit (finalised first, every time), hands it the purchase pages, its save-file name and
    // the store product ids of the gem goods in table order, and starts its initialisation, which runs
    // on: PollInitializePalvexPurchase follows, once a frame, until it answers anything but busy.
    static void InitializePalvexPurchase();
    // One poll of the start-up. The first poll that finds the kit ready completes an unfinished purchase
    // and asks whether a purchase is to be restored (restoring it); that answer, or the time-out, stays
    // until the next InitializePalvexPurchase. Before any start it answers timed out.
    static ePalvexPurchaseInit PollInitializePalvexPurchase();
    static void FinalizePalvexPurchase();

private:
    static ePalvexPurchaseInit mPalvexInit;
};
