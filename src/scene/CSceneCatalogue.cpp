/*
 * Lists the key tables of the scene files in a fixed order and enters them into CSceneFactory
 * once. Each file entry points to an array of table functions, and Regist walks files and tables
 * in that order, calling each function for its view and passing it on.
 */
#include "scene/CSceneCatalogue.h"

#include "app/CStartup.h"
#include "battle/CBattleScene.h"
#include "scene/CFacebookScene.h"
#include "scene/CMenuSNSScene.h"
#include "scene/CTwitterScene.h"

namespace {

using TableFunction = CSceneCatalogue::TableFunction;

// These arrays hold function addresses as compile-time constants, so they are ready before any
// dynamic initialiser runs. The tables themselves are fetched when Regist calls the functions.
constexpr TableFunction kStartupFile[] = {&CStartup::SceneTable};
constexpr TableFunction kFacebookFile[] = {&FacebookSceneTable};
constexpr TableFunction kConstractFile[] = {&ConstractSceneTable};
constexpr TableFunction kTitleFile[] = {&TitleSceneTable};
constexpr TableFunction kTutorialFile[] = {&TutorialSceneTable};
constexpr TableFunction kBattleFile[] = {&BattleSceneTable};
constexpr TableFunction kMainFile[] = {&MainSceneTable};
constexpr TableFunction kDebugDialogFile[] = {&DebugDialogSceneTable};
constexpr TableFunction kQuestRewardFile[] = {&QuestRewardSceneTable};
constexpr TableFunction kTwitterFile[] = {&TwitterSceneTable};
constexpr TableFunction kDuelFile[] = {&DuelSceneTable};
// The menu scene file holds the screen groups in this order: home, quest and common; share; fatal
// error; card; ship; gacha; shop; etc and friends (the friend pages, the notice list, the other pages);
// and last the options request.
constexpr TableFunction kMenuFile[] = {&HomeSceneTable, &ShareSceneTable,     &FatalErrorSceneTable,
                                       &CardSceneTable, &ShipSceneTable,      &GachaSceneTable,
                                       &ShopSceneTable, &EtcFriendSceneTable, &EtcNoticeSceneTable,
                                       &EtcSceneTable,  &EtcOptionSceneTable};
constexpr TableFunction kDebugFile[] = {&DebugSceneTable};
constexpr TableFunction kDownloadFile[] = {&DownloadSceneTable};

// This order decides registration, not the order of the arrays above: battle is entered before
// tutorial although its array is declared after it.
constexpr CSceneCatalogue::tSceneFile kFiles[] = {
    {"startup", kStartupFile},
    {"facebook", kFacebookFile},
    {"construction", kConstractFile},
    {"title", kTitleFile},
    {"battle", kBattleFile},
    {"tutorial", kTutorialFile},
    {"main", kMainFile},
    {"debug dialog", kDebugDialogFile},
    {"quest reward", kQuestRewardFile},
    {"twitter", kTwitterFile},
    {"duel", kDuelFile},
    {"menu", kMenuFile},
    {"debug requests", kDebugFile},
    {"download", kDownloadFile},
};

// Initialised at compile time, so a Regist call during static initialisation already finds it
// false.
bool gRegistered = false;

}  // namespace

// The view refers to a constant array with static storage and stays valid for the whole program.
std::span<const CSceneCatalogue::tSceneFile> CSceneCatalogue::GetFiles() {
    return kFiles;
}

// The flag is set before the loop because the registry calls this function on its first use: a
// call arriving back from CSceneFactory::Regist returns at once instead of starting the walk
// again.
void CSceneCatalogue::Regist() {
    if (gRegistered) return;
    gRegistered = true;
    for (const tSceneFile& file : kFiles) {
        // A file may bring several tables; the menu file brings eleven, the others one each.
        for (TableFunction table : file.mTables) CSceneFactory::Regist(table());
    }
}
