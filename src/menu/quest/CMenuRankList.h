// The difficulty list of one quest, and the rule by which a chosen difficulty goes on to the helper
// choice: through the helper request when no helpers are known yet, else straight to the list.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen); the helper rule and the difficulty labels are real.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "menu/quest/CMenuQuestListBase.h"

class CMenuRankList : public CMenuQuestListBase {
public:
    static constexpr const char* kHelperScene = "menuhelper";
    // Asks the server for helpers, then goes on to kHelperScene.
    static constexpr const char* kHelperRequestScene = "menuhelper_t";

    // The quest whose difficulties are listed, and whether its boss area row was chosen.
    class CInitializeData : public eng::Ref {
    public:
        // Autoreleased.
        static CInitializeData* create(const std::string& mapId, const std::string& questId, bool boss) {
            auto* data = eng::MakeAutoreleased<CInitializeData>();
            data->mMapId = mapId;
            data->mQuestId = questId;
            data->mBoss = boss;
            return data;
        }
        std::string mMapId;
        std::string mQuestId;
        bool mBoss = false;
    };

    CMenuRankList() : CMenuQuestListBase("CMenuRankList") {}
    // Null (logged) when made to fail; null data is accepted.
    static CMenuRankList* create(const CInitializeData* data) { return CreateStandIn<CMenuRankList>(data); }
    const CInitializeData* GetInitData() const { return static_cast<const CInitializeData*>(GetKeptData()); }

    // kHelperRequestScene when the quest-helper and rookie lists are both empty, else kHelperScene.
    static const char* GetHelperSceneKey();
    // Pushes the helper choice of GetHelperSceneKey with no parameter.
    static void EnterHelperList();
    // The label of a difficulty index; "" (logged) outside the table.
    static const char* GetLevelText(int32_t difficulty);
};
