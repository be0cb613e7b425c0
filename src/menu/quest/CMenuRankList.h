// The difficulty list of one quest, and the rule by which a chosen difficulty goes on to the helper
// choice: through the helper request when no helpers are known yet, else straight to the list.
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

    // Autoreleased; null without data.
    static CMenuRankList* create(const CInitializeData* data);
    bool Initialize(const CInitializeData* data);
    void CreateRankList(const CInitializeData* data);
    void callbackCommandExec(const char* command, int tag) override;
    const char* GetClassName() const override { return "CMenuRankList"; }

    // kHelperRequestScene when the quest-helper and rookie lists are both empty, else kHelperScene.
    static const char* GetHelperSceneKey();
    // Pushes the helper choice of GetHelperSceneKey with no parameter.
    static void EnterHelperList();
    // The label of a difficulty index; "" (logged) outside the table.
    static const char* GetLevelText(int32_t difficulty);
};
