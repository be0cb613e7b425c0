// The rival list refresh confirmation.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "ui/CStandInScreen.h"

class CMenuDuelRivalListRefresh : public CStandInScreen {
public:
    // The refresh mode.
    class CInitializeData : public eng::Ref {
    public:
        // Autoreleased.
        static CInitializeData* create(int32_t mode) {
            auto* data = eng::MakeAutoreleased<CInitializeData>();
            data->mMode = mode;
            return data;
        }
        int32_t mMode = 0;
    };

    CMenuDuelRivalListRefresh() : CStandInScreen("CMenuDuelRivalListRefresh") {}
    // Null (logged) when made to fail; null data is accepted.
    static CMenuDuelRivalListRefresh* create(const CInitializeData* data) {
        return CreateStandIn<CMenuDuelRivalListRefresh>(data);
    }
    // The data it was made from; null when none.
    const CInitializeData* GetInitData() const { return static_cast<const CInitializeData*>(GetKeptData()); }
};
