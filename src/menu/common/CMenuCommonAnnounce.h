// The one-button announcement dialog.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "ui/CStandInScreen.h"

class CMenuCommonAnnounce : public CStandInScreen {
public:
    // The announcement to show, by index.
    class CInitData : public eng::Ref {
    public:
        // Autoreleased.
        static CInitData* create(int32_t index) {
            auto* data = eng::MakeAutoreleased<CInitData>();
            data->mIndex = index;
            return data;
        }
        int32_t mIndex = 0;
    };

    CMenuCommonAnnounce() : CStandInScreen("CMenuCommonAnnounce") {}
    // Null (logged) when made to fail; null data is accepted.
    static CMenuCommonAnnounce* create(const CInitData* data) {
        return CreateStandIn<CMenuCommonAnnounce>(data);
    }
    // The data it was made from; null when none.
    const CInitData* GetInitData() const { return static_cast<const CInitData*>(GetKeptData()); }
};
