// The quest start confirmation: the start-confirm panel over the quest lists, the optional recording
// choice after "OK", and the battle request. Behind the request's wipe it leaves the quest lists (down to
// the area or duel area list, which it leaves as they are), enters the battle and marks it begun; a
// given-up request shows the panel again and drops any recording. Main thread only.
#pragma once

#include "menu/common/CMenuStartConfirm.h"

class CMenuQuestConfirm : public CMenuStartConfirm {
public:
    static constexpr const char* kBattleRequestScene = "battlestart_t";
    static constexpr const char* kBattleScene = "battle";
    static constexpr const char* kAreaScene = "menuarea";
    static constexpr const char* kVsAreaScene = "menuvsarea";
    static constexpr int kDuelMapType = 2;
    static constexpr const char* kAnalyticsCategory = "クエスト";
    static constexpr const char* kAnalyticsAction = "プレイ";

    CMenuQuestConfirm() : CMenuStartConfirm("CMenuQuestConfirm", "battle") {}
    // The panel without conversion, filled from the quest being chosen; true even when the panel cannot
    // be made (the back key still leaves).
    bool init() override;
    void callbackMenu(const char* command) override;
    const char* GetClassName() const { return "CMenuQuestConfirm"; }

    // The fading request's success (behind its wipe); CallbackNetworkFailed is its give-up action.
    void CallbackNetworkSuccess();

private:
    void StartRequest() override;
};
