// The duel quests of one duel map: a row per quest (name, stamina, tag by the stamina test); choosing a
// quest stores it and opens the rival choice, asking the server for the quest's rivals first when the
// player data holds none. Its re-entry cleans up after a battle, shows the new-map notice and leaves when
// the map has gone.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "menu/quest/CMenuQuestListBase.h"

class CMenuVsAreaList : public CMenuQuestListBase {
public:
    static constexpr const char* kRivalScene = "menuvsuser";
    static constexpr const char* kRivalRequestScene = "menuvsuser_t";
    static constexpr const char* kNoticeScene = "menuetcnoticescene";
    static constexpr const char* kNewMapScene = "menuquestnewopen";
    static constexpr const char* kBgm = "Sound/bgm/BGM01.mp3";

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

    // Autoreleased; null without data.
    static CMenuVsAreaList* create(const CInitializeData* data);
    bool Initialize(const CInitializeData* data);
    bool ReInitialize(eng::Ref* param) override;
    void callbackCommandExec(const char* command, int tag) override;
    const char* GetClassName() const override { return "CMenuVsAreaList"; }
    void CreateAreaList(const CInitializeData* data);
    const std::string& GetMapId() const { return mMapId; }
    bool IsQuestChosen() const { return mIsQuestChosen; }

private:
    std::string mMapId;
    bool mIsQuestChosen = false;
};
