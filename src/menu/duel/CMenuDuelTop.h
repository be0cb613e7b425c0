// The duel top's controller, hosted by "menudueltop": builds the panel CUIDuelTop, keeps the reload
// button dark for "duelReload" seconds after a reload (checked once a second), and turns the panel's
// commands into scene changes (rival list, defence log, rewards, medal trade, help page, reload).
// Main thread only.
#pragma once

#include <ctime>

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIDuelTop;
namespace eng::ui {
class TouchGroup;
}

class CMenuDuelTop : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kBgm = "Sound/bgm/BGM01.mp3";
    static constexpr const char* kReloadConstant = "duelReload";
    static constexpr const char* kExcessScene = "menuexcesscharacard";
    static constexpr const char* kRivalListScene = "menuduel_rivallist";
    static constexpr const char* kRivalListRequest = "menuduel_rivallist_t";
    static constexpr const char* kReachListScene = "menuduel_reachlist";
    static constexpr const char* kReloadRequest = "menudueltop_t";
    static constexpr const char* kDefenseListScene = "menuduel_defenselist";
    static constexpr const char* kDefenseListRequest = "menuduel_defenselist_t";
    static constexpr const char* kMedalTradeScene = "menuduel_medaltrade";
    static constexpr const char* kWebViewScene = "menuwebview";
    // The global menu's duel tab.
    static constexpr unsigned kDuelTabMark = 4;

    CMenuDuelTop() = default;
    ~CMenuDuelTop() override;
    bool init() override;
    virtual const char* GetClassName() const { return "CMenuDuelTop"; }
    // A parameter (a marker of the way to a battle) leaves the screen as it is.
    virtual void ReInitialize(eng::Ref* param);
    void callbackMenu(const char* command) override;
    void update(float dt) override;
    void CheckReloadButton();
    void Terminate();

    CUIDuelTop* GetPanel() const { return mPanel; }
    time_t GetTime() const { return mTime; }

private:
    static bool IsCardBoxOver();

    time_t mTime = 0;
    float mElapsed = 0.0f;
    int32_t mReloadWait = 0;
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIDuelTop* mPanel = nullptr;
};
