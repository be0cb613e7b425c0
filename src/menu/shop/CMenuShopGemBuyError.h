// The notice of a failed, cancelled or refused gem purchase.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "ui/CStandInScreen.h"

class CMenuShopGemBuyError : public CStandInScreen {
public:
    enum nKind : int32_t { kKindFailed = 0, kKindCancelled = 1, kKindMonthlyLimit = 2 };

    // What went wrong: 0 the purchase failed, 1 it was cancelled, 2 the monthly limit is reached.
    class CInitData : public eng::Ref {
    public:
        // Autoreleased.
        static CInitData* create(int32_t kind) {
            auto* data = eng::MakeAutoreleased<CInitData>();
            data->mKind = kind;
            return data;
        }
        int32_t mKind = 0;
    };

    CMenuShopGemBuyError() : CStandInScreen("CMenuShopGemBuyError") {}
    // Null (logged) when made to fail; null data is accepted.
    static CMenuShopGemBuyError* create(CInitData* data) { return CreateStandIn<CMenuShopGemBuyError>(data); }
    // The data it was made from; null when none.
    const CInitData* GetInitData() const { return static_cast<const CInitData*>(GetKeptData()); }
};
