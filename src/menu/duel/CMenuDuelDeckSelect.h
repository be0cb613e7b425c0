// The last step before a duel, hosted by "menuduel_deckselect": the chosen rival and what a win brings
// on the shared start panel (decks shown converted to the day's element). OK checks that the target is
// still current and that battle points are left, offers recording, then starts the duel through
// "duelstart_t"; success leaves the duel top hidden under the battle. Main thread only.
#pragma once

#include <cstdint>

#include "menu/common/CMenuStartConfirm.h"

class CMenuDuelDeckSelect : public CMenuStartConfirm {
public:
    static constexpr const char* kBpRecoveryScene = "menuduel_bprecovery";
    static constexpr const char* kStartRequest = "duelstart_t";
    static constexpr const char* kDuelTopScene = "menudueltop";
    static constexpr const char* kBattleScene = "battle";
    static constexpr const char* kTitleFormat = "%s(ランク %d) とバトル";
    static constexpr const char* kInfoFormat = "勝利で %dP 獲得(略奪%dP 勝利ボーナス%dP)";

    CMenuDuelDeckSelect() : CMenuStartConfirm("CMenuDuelDeckSelect", "duel") {}
    // False when the duel record has no target.
    bool init() override;
    virtual const char* GetClassName() const { return "CMenuDuelDeckSelect"; }
    void callbackMenu(const char* command) override;
    void CallbackNetworkSuccess();

private:
    void StartRequest() override;
    bool mLoadedAtStart = false;
};
