// The duel scene file: the duel top, its unlock notice, the rival list and its refresh, scouting, the
// defence log, the win-count rewards, the medal trade, battle-point recovery, the deck choice and the
// duel start. Every host keeps its screen; only battle-point recovery and the medal trade take the
// back key. The three rival-list requests send the same action and differ in kind and next key.
#pragma once

#include "menu/duel/CMenuDuelBpRecovery.h"
#include "menu/duel/CMenuDuelCondition.h"
#include "menu/duel/CMenuDuelDeckSelect.h"
#include "menu/duel/CMenuDuelDefenseList.h"
#include "menu/duel/CMenuDuelMedalTrade.h"
#include "menu/duel/CMenuDuelReachList.h"
#include "menu/duel/CMenuDuelRivalList.h"
#include "menu/duel/CMenuDuelRivalListRefresh.h"
#include "menu/duel/CMenuDuelScoutConfirm.h"
#include "menu/duel/CMenuDuelScoutResult.h"
#include "menu/duel/CMenuDuelTop.h"
#include "network/CNetworkSceneAllowTheError.h"
#include "network/CNetworkSceneErrorToTitle.h"
#include "network/CNetworkSceneFade.h"
#include "scene/THostScene.h"

// The fourth template argument names the screen method that handles a re-initialise. The fifth,
// for the back key, is left at its default.
class CMenuDuelTopScene : public THostScene<CMenuDuelTop, tPlainController<CMenuDuelTop>, eKeep::kKept,
                                            &CMenuDuelTop::ReInitialize> {
public:
    static constexpr char kSceneKey[] = "menudueltop";
};

class CMenuDuelTopNetworkScene : public CNetworkSceneAllowTheError {
public:
    // Request keys in this file end in "_t" and screen keys do not, which keeps a request apart
    // from a screen of the same stem.
    static constexpr char kSceneKey[] = "menudueltop_t";
};

// Gives only the screen class, so the maker, the keep mode and both handlers are the host's
// defaults.
class CMenuDuelConditionScene : public THostScene<CMenuDuelCondition> {
public:
    static constexpr char kSceneKey[] = "menuduelcondition";
};

// Its table row names the rival list as the next scene, so the list is entered through this
// request.
class CMenuDuelRivalListNetworkScene : public CNetworkSceneErrorToTitle {
public:
    static constexpr char kSceneKey[] = "menuduel_rivallist_t";
};

class CMenuDuelRivalListScene : public THostScene<CMenuDuelRivalList, tPlainController<CMenuDuelRivalList>,
                                                  eKeep::kKept, &CMenuDuelRivalList::ReInitialize> {
public:
    // Also used as a template argument in the request row. A static member array can serve there,
    // while a string literal cannot.
    static constexpr char kSceneKey[] = "menuduel_rivallist";
};

// The maker is tied to CInitializeData, so whoever enters this key has to pass a parameter of that
// class.
class CMenuDuelListRefreshScene
    : public THostScene<
          CMenuDuelRivalListRefresh,
          tControllerNeedingData<CMenuDuelRivalListRefresh, CMenuDuelRivalListRefresh::CInitializeData>> {
public:
    static constexpr char kSceneKey[] = "menuduel_refresh";
};

// The table row sets the action but no next key, unlike the request that opens the rival list.
class CMenuDuelListRefreshNetworkScene : public CNetworkSceneErrorToTitle {
public:
    static constexpr char kSceneKey[] = "menuduel_refresh_t";
};

// The deck choice and the scouting screens cannot start without the duel record's target: the scene is
// refused and leaves.
template <class Screen>
struct tNeedingDuelTarget {
    // Builds the screen through the plain maker and looks only at the result, so a null screen of
    // whatever cause is reported as "no duel target".
    static Screen* Make(CHostSceneBase& scene, eng::Ref* param) {
        Screen* screen = tPlainController<Screen>::Make(scene, param);
        // The refusal is recorded on the scene, and the null still goes back to the host, so
        // callers must accept a null screen.
        if (!screen) scene.Refuse("no duel target");
        return screen;
    }
};

// A new screen that depends on the duel target should use this maker as well, so that a failed
// creation refuses the scene.
class CMenuDuelDeckSelectScene
    : public THostScene<CMenuDuelDeckSelect, tNeedingDuelTarget<CMenuDuelDeckSelect>> {
public:
    static constexpr char kSceneKey[] = "menuduel_deckselect";
};

// The one duel request built on CNetworkSceneFade; its row sends kPvp.
class CDuelStartNetworkScene : public CNetworkSceneFade {
public:
    static constexpr char kSceneKey[] = "duelstart_t";
};

// The nullptr fills the re-initialise slot so that KeyBackClicked lands in the back-key slot
// behind it.
class CMenuBpRecoveryScene : public THostScene<CMenuDuelBpRecovery, tPlainController<CMenuDuelBpRecovery>,
                                               eKeep::kKept, nullptr, &CMenuDuelBpRecovery::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menuduel_bprecovery";
};

// Sends the general kUseItem action, not one of the kPvp actions.
class CDuelBpRecoveryNetworkScene : public CNetworkSceneAllowTheError {
public:
    static constexpr char kSceneKey[] = "menuduel_bprecovery_t";
};

class CMenuDuelScoutConfirmScene
    : public THostScene<CMenuDuelScoutConfirm, tNeedingDuelTarget<CMenuDuelScoutConfirm>> {
public:
    static constexpr char kSceneKey[] = "menuduel_scoutconfirm";
};

// Entered after the scouting request, whose row names this key as next, and it still needs the
// duel target at that point.
class CMenuDuelScoutResultScene
    : public THostScene<CMenuDuelScoutResult, tNeedingDuelTarget<CMenuDuelScoutResult>> {
public:
    static constexpr char kSceneKey[] = "menuduel_scoutresult";
};

// Renaming the result scene's key is picked up by the table, since the row refers to the constant.
class CMenuDuelScoutingNetworkScene : public CNetworkSceneAllowTheError {
public:
    static constexpr char kSceneKey[] = "menuduel_scout_t";
};

// Fetches the log with kPvpGetLog before the defence list is entered.
class CMenuDuelDefenseListNetworkScene : public CNetworkSceneErrorToTitle {
public:
    static constexpr char kSceneKey[] = "menuduel_defenselist_t";
};

class CMenuDuelDefenseListScene
    : public THostScene<CMenuDuelDefenseList, tPlainController<CMenuDuelDefenseList>, eKeep::kKept,
                        &CMenuDuelDefenseList::ReInitialize> {
public:
    static constexpr char kSceneKey[] = "menuduel_defenselist";
};

// Has no request of its own in the table, unlike the rival and defence lists.
class CMenuDuelReachListScene : public THostScene<CMenuDuelReachList, tPlainController<CMenuDuelReachList>,
                                                  eKeep::kKept, &CMenuDuelReachList::ReInitialize> {
public:
    static constexpr char kSceneKey[] = "menuduel_reachlist";
};

class CMenuDuelMedalTradeNetworkScene : public CNetworkSceneAllowTheError {
public:
    static constexpr char kSceneKey[] = "menuduel_medaltrade_t";
};

// Fills both handler slots: the fourth argument for re-initialising, the fifth for the back key.
class CMenuDuelMedalTradeScene
    : public THostScene<CMenuDuelMedalTrade, tPlainController<CMenuDuelMedalTrade>, eKeep::kKept,
                        &CMenuDuelMedalTrade::ReInitialize, &CMenuDuelMedalTrade::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menuduel_medaltrade";
};
