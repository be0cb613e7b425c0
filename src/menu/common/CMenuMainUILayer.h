// The layer of the scene "menu": the menu frame builds its status bar and global menu on it, and it runs
// the tab switch one state per frame: the re-login when a new login day began, the scene change with
// the frame re-applied, then the login bonus or the notices, and the deck update when the card box
// changed. A press during a switch is dropped. Main thread only.
#pragma once

#include <array>
#include <string>

#include "engine/ui/TouchGroup.h"
#include "menu/common/CMenuCommonDelegate.h"

class CMenuCommon;

class CMenuMainUILayer : public eng::ui::TouchGroup, public CMenuCommonDelegate {
public:
    static constexpr int kStackMax = 8;
    static constexpr const char* kMenuScene = "menu";
    static constexpr const char* kHomeScene = "menuhome";
    static constexpr const char* kReLoginScene = "menurelogin_t";
    static constexpr const char* kLoginBonusScene = "menuloginbonus";
    static constexpr const char* kNoticeScene = "menuetcnoticescene";
    static constexpr const char* kUpdateDeckScene = "menucharaupdatedeck_t";
    static constexpr const char* kShipScene = "menuship";
    static constexpr const char* kShipConditionScene = "menushipcondition";
    static constexpr const char* kDuelScene = "menudueltop";
    static constexpr const char* kDuelConditionScene = "menuduelcondition";

    static CMenuMainUILayer* create();
    ~CMenuMainUILayer() override;
    // Takes the live frame (logged when there is none), becomes its delegate and has it build the
    // status bar and the global menu here.
    bool init() override;
    void update(float dt) override;

    const char* GetClassName() const { return "CMenuMainUILayer"; }
    // Re-entry of "menu": with `toHome` (no parameter), no switch pending and "menuhome" off the stack,
    // acts as a press of the home tab.
    void ReInitialize(bool toHome);
    // A released tab: dropped while a switch runs, for a null key (clears the target) and for the
    // current scene's key; else starts the switch to `sceneKey`.
    void callbackGlobalButtonRelease(const char* sceneKey) override;
    // The tab's menu is not open yet, so its condition screen shows instead.
    static bool IsUniqueCheck(const char* sceneKey);
    // The re-login request's success and leave actions.
    void callbackLoginNetworkEnd();
    void callbackLoginNetworkCritical();

    bool IsSwitching() const { return mDepth > 0; }
    const std::string& GetTarget() const { return mTarget; }
    CMenuCommon* GetMenuCommon() const;

private:
    using State = void (CMenuMainUILayer::*)();

    void PushState(State state);
    void PopState();
    void ReplaceState(State state);
    void ClearStates();
    void StateInitialize();
    void StateLoginCheck();
    void StateLoginWait();
    void StateChangeScene();
    void StateUniqueExec();
    void StateEnd();

    std::array<State, kStackMax> mStack{};
    int mDepth = 0;
    State mState = nullptr;
    CMenuCommon* mMenuCommon = nullptr;
    std::string mTarget;
    bool mLoginFinished = false;
};
