// The dialog that spends a key item to open a locked map.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "ui/CStandInScreen.h"

class CMenuMapUseKeyConfirm : public CStandInScreen {
public:
    // The key-locked map.
    class CInitializeData : public eng::Ref {
    public:
        // Autoreleased.
        static CInitializeData* create(const std::string& mapId) {
            auto* data = eng::MakeAutoreleased<CInitializeData>();
            data->mMapId = mapId;
            return data;
        }
        std::string mMapId;
    };

    CMenuMapUseKeyConfirm() : CStandInScreen("CMenuMapUseKeyConfirm") {}
    // Null (logged) when made to fail; null data is accepted.
    static CMenuMapUseKeyConfirm* create(CInitializeData* data) {
        return CreateStandIn<CMenuMapUseKeyConfirm>(data);
    }
    // The data it was made from; null when none.
    const CInitializeData* GetInitData() const { return static_cast<const CInitializeData*>(GetKeptData()); }
};
