// The quest start confirmation: the start-confirm panel over the quest lists, the optional recording
// choice after "OK", and the battle request. Behind the request's wipe it leaves the quest lists (down to
// the area or duel area list, which it leaves as they are), enters the battle and marks it begun; a
// given-up request shows the panel again and drops any recording. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIQuestConfirm;
class CUIRecConfirm;

class CMenuQuestConfirm : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kBattleRequestScene = "battlestart_t";
    static constexpr const char* kBattleScene = "battle";
    static constexpr const char* kAreaScene = "menuarea";
    static constexpr const char* kVsAreaScene = "menuvsarea";
    static constexpr int kDuelMapType = 2;
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kAnalyticsCategory = "クエスト";
    static constexpr const char* kAnalyticsAction = "プレイ";

    CMenuQuestConfirm() = default;
    ~CMenuQuestConfirm() override;
    // The panel without conversion, filled from the quest being chosen; true even when the panel cannot
    // be made (the back key still leaves).
    bool init() override;
    void callbackMenu(const char* command) override;
    void KeyBackClicked();
    void Terminate();
    const char* GetClassName() const { return "CMenuQuestConfirm"; }

    // The fading request's success (behind its wipe) and give-up actions.
    void CallbackNetworkSuccess();
    void CallbackNetworkFailed();

    CUIQuestConfirm* GetPanel() const { return mPanel; }
    CUIRecConfirm* GetRecConfirm() const { return mRecConfirm; }

private:
    void StartBattleRequest();
    void ReleaseRecConfirm();

    CUIQuestConfirm* mPanel = nullptr;
    CUIRecConfirm* mRecConfirm = nullptr;
};
