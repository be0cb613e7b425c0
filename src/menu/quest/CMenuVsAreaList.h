// The duel-area list of one map.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "menu/quest/CQuestListStandIn.h"

class CMenuVsAreaList : public CQuestListStandIn {
public:
    // The map whose duel areas are listed.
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

    CMenuVsAreaList() : CQuestListStandIn("CMenuVsAreaList") {}
    // Null (logged) when made to fail; null data is accepted.
    static CMenuVsAreaList* create(const CInitializeData* data) {
        return CreateStandIn<CMenuVsAreaList>(data);
    }
    bool ReInitialize(eng::Ref* param) override { return CQuestListStandIn::ReInitialize(param); }
    // The data it was made from; null when none.
    const CInitializeData* GetInitData() const { return static_cast<const CInitializeData*>(GetKeptData()); }
};
