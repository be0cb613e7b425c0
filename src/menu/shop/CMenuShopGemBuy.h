// The gem purchase run.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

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

    CMenuShopGemBuy() : CStandInScreen("CMenuShopGemBuy") {}
    // Null (logged) when made to fail; null data is accepted.
    static CMenuShopGemBuy* create(CInitData* data) { return CreateStandIn<CMenuShopGemBuy>(data); }
    // The data it was made from; null when none.
    const CInitData* GetInitData() const { return static_cast<const CInitData*>(GetKeptData()); }
};
