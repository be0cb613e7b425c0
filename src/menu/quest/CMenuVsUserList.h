// The rival choice list of a duel quest; it keeps its data.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "menu/quest/CQuestListStandIn.h"

class CMenuVsUserList : public CQuestListStandIn {
public:
    // The duel quest whose rivals are listed.
    class CInitializeData : public eng::Ref {
    public:
        // Autoreleased.
        static CInitializeData* create(const std::string& questId) {
            auto* data = eng::MakeAutoreleased<CInitializeData>();
            data->mQuestId = questId;
            return data;
        }
        std::string mQuestId;
    };

    CMenuVsUserList() : CQuestListStandIn("CMenuVsUserList") {}
    // Null (logged) when made to fail; null data is accepted.
    static CMenuVsUserList* create(CInitializeData* data) { return CreateStandIn<CMenuVsUserList>(data); }
    // The data it was made from; null when none.
    const CInitializeData* GetInitData() const { return static_cast<const CInitializeData*>(GetKeptData()); }
};
