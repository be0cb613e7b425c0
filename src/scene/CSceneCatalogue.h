// The scene catalogue's registration: the scene files in their fixed registration order, each a list of
// key tables (a file of several screen groups lists one table per group), entered into the scene
// registry when the registry is first used, at program start, before any other record. The order is
// this table's, never the order in which static initialisers happen to run. Main thread only.
#pragma once

#include <span>

#include "app/CSceneFactory.h"

class CSceneCatalogue {
public:
    using Table = std::span<const CSceneFactoryMethod>;
    using TableFunction = Table (*)();

    struct tSceneFile {
        const char* mName;
        std::span<const TableFunction> mTables;
    };

    CSceneCatalogue() = delete;

    // The scene files in registration order.
    static std::span<const tSceneFile> GetFiles();
    // Enters every file's tables into the registry in order; later calls do nothing. The registry calls
    // it on its first use.
    static void Regist();
};

// The key tables, each defined by its scene file.
CSceneCatalogue::Table TutorialSceneTable();
CSceneCatalogue::Table MainSceneTable();
CSceneCatalogue::Table QuestRewardSceneTable();
CSceneCatalogue::Table FatalErrorSceneTable();
CSceneCatalogue::Table ConstractSceneTable();
CSceneCatalogue::Table DuelSceneTable();
CSceneCatalogue::Table CardSceneTable();
CSceneCatalogue::Table ShipSceneTable();
CSceneCatalogue::Table GachaSceneTable();
CSceneCatalogue::Table ShopSceneTable();
// The etc and friend keys come in three tables: the friend pages, then (after the notice list) the
// other pages, and the options request, registered last in the menu file.
CSceneCatalogue::Table EtcFriendSceneTable();
CSceneCatalogue::Table EtcSceneTable();
CSceneCatalogue::Table EtcOptionSceneTable();
CSceneCatalogue::Table TitleSceneTable();
CSceneCatalogue::Table HomeSceneTable();
CSceneCatalogue::Table EtcNoticeSceneTable();
CSceneCatalogue::Table DownloadSceneTable();
CSceneCatalogue::Table DebugDialogSceneTable();
CSceneCatalogue::Table DebugSceneTable();
