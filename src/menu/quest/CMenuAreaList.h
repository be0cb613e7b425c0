// The area (quest) list of one map, and the screen the quest path comes back to after a battle: its
// re-entry shows the unlock announcements and the new-map notice one group at a time, cleans up after
// the battle, leaves when the map has gone and rebuilds the rows.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "menu/quest/CMenuQuestListBase.h"

class CMenuAreaList : public CMenuQuestListBase {
public:
    static constexpr const char* kRankScene = "menurank";
    static constexpr const char* kNoticeScene = "menuetcnoticescene";
    static constexpr const char* kAnnounceScene = "menucommonannounce";
    static constexpr const char* kShipPartNoticeScene = "menushippowerupnewopen";
    static constexpr const char* kNewMapScene = "menuquestnewopen";
    static constexpr const char* kBgm = "Sound/bgm/BGM01.mp3";
    static constexpr int kAnnounceShipMenu = 0;
    static constexpr int kAnnounceVsMap = 1;
    static constexpr int kAnnounceBattle = 2;

    // The map whose areas are listed.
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
    static CMenuAreaList* create(const CInitializeData* data);
    bool Initialize(const CInitializeData* data);
    bool ReInitialize(eng::Ref* param) override;
    void callbackCommandExec(const char* command, int tag) override;
    const char* GetClassName() const override { return "CMenuAreaList"; }
    void CreateAreaList(const CInitializeData* data);
    void CreateBossArea(const tMapListOne* entry);
    // Pushes at most one group of announcements or notices; true when it pushed (or changed) a scene.
    bool CheckFirstClearQuestAnnounce() const;
    const std::string& GetMapId() const { return mMapId; }
    bool IsQuestChosen() const { return mIsQuestChosen; }

private:
    std::string mMapId;
    bool mIsQuestChosen = false;
};
