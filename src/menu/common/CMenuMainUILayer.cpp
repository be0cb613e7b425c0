/*
 * Runs a tab switch as a small stack of states, with update calling the top one once per frame. A
 * press stores the target key and pushes the states in reverse, so the last one pushed runs first
 * and StateEnd, at the bottom, stops the updates. The re-login scene reports back through two
 * callbacks: one sets a flag that the waiting state polls, the other drops the whole switch. The
 * stack depth doubles as the busy flag, so new presses are refused until StateEnd has run.
 */
#include "menu/common/CMenuMainUILayer.h"

#include <cstring>

#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tUserStatus.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "menu/common/CMenuCommon.h"
#include "network/CNetworkSceneErrorToTitle.h"

namespace {

constexpr const char* kLogTag = "CMenuMainUILayer";
constexpr unsigned int kAllTabs = 0xFFFFFFFFu;

// False when either key is null, so a missing current scene name does not match a tab.
bool IsKey(const char* key, const char* other) {
    return key && other && std::strcmp(key, other) == 0;
}

}  // namespace

CMenuMainUILayer* CMenuMainUILayer::create() {
    return eng::MakeInitialized<CMenuMainUILayer>([](CMenuMainUILayer* layer) { return layer->init(); });
}

// The delegate is cleared only while it is still this layer; another layer that has since taken
// the frame over keeps its registration.
CMenuMainUILayer::~CMenuMainUILayer() {
    if (CMenuCommon* frame = GetMenuCommon(); frame && frame->GetDelegate() == this)
        frame->SetDelegate(nullptr);
}

bool CMenuMainUILayer::init() {
    if (!eng::ui::TouchGroup::init()) return false;
    mMenuCommon = TSingleton<CMenuCommon>::mpInstance;
    if (mMenuCommon) {
        mMenuCommon->SetDelegate(this);
        mMenuCommon->SetUIParentLayer(this);
        mMenuCommon->SetUIEnable(CMenuCommon::kPartAll, true);
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag,
                       "entered without the menu frame (\"menubg\" is not up)");
    }
    // Initialize runs on the first frame and End on the second. Until then the depth is above
    // zero, so tab presses are dropped.
    PushState(&CMenuMainUILayer::StateEnd);
    PushState(&CMenuMainUILayer::StateInitialize);
    scheduleUpdate();
    return true;
}

CMenuCommon* CMenuMainUILayer::GetMenuCommon() const {
    // The frame goes with "menubg"; a stale pointer is never used.
    return mMenuCommon && mMenuCommon == TSingleton<CMenuCommon>::mpInstance ? mMenuCommon : nullptr;
}

void CMenuMainUILayer::update(float) {
    if (!mState) return;
    // A state may change scenes, which can release this layer's last holder.
    retain();
    (this->*mState)();
    // This may destroy the layer, so no member may be touched after it.
    release();
}

void CMenuMainUILayer::ReInitialize(bool toHome) {
    if (!toHome || !mTarget.empty()) return;
    const CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes || scenes->SearchScene(kHomeScene)) return;
    callbackGlobalButtonRelease(kHomeScene);
}

// An open tab gets three states: the login check on the first frame, the scene change on the
// second, the end on the third. A re-login adds the frames spent waiting. A locked tab gets two:
// the condition screen, then the end, with no login check.
void CMenuMainUILayer::callbackGlobalButtonRelease(const char* sceneKey) {
    if (IsSwitching()) {
        eng::LogTagged(eng::LogLevel::Info, kLogTag, "a tab press during a switch is dropped");
        return;
    }
    if (!sceneKey) {
        mTarget.clear();
        return;
    }
    const CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes || IsKey(sceneKey, scenes->CurrentSceneName())) return;
    mTarget = sceneKey;
    ClearStates();
    // StateEnd unscheduled the updates after the last switch, so each new one has to schedule them
    // again.
    scheduleUpdate();
    PushState(&CMenuMainUILayer::StateEnd);
    if (IsUniqueCheck(sceneKey)) {
        PushState(&CMenuMainUILayer::StateUniqueExec);
    } else {
        PushState(&CMenuMainUILayer::StateChangeScene);
        PushState(&CMenuMainUILayer::StateLoginCheck);
    }
}

bool CMenuMainUILayer::IsUniqueCheck(const char* sceneKey) {
    return (IsKey(sceneKey, kShipScene) && !CGameTool::MenuData::IsOpneShipMenu()) ||
           (IsKey(sceneKey, kDuelScene) && !CGameTool::MenuData::IsOpneDuelMenu());
}

// Only sets the flag; StateLoginWait sees it on a later update, so the scene change runs from
// update and not inside the request's callback.
void CMenuMainUILayer::callbackLoginNetworkEnd() {
    mLoginFinished = true;
}

// Clearing the states also discards the queued StateChangeScene, so the tab that was pressed is
// not opened.
void CMenuMainUILayer::callbackLoginNetworkCritical() {
    mTarget.clear();
    StateEnd();
}

// Slot 0 stays null as the floor of the stack, so states use slots 1 to 7 and at most seven fit:
// at depth 7 the test reads 8 >= 8 and the push is dropped.
void CMenuMainUILayer::PushState(State state) {
    if (mDepth + 1 >= kStackMax) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the state stack is full; a state is dropped");
        return;
    }
    mStack[++mDepth] = state;
    mState = state;
}

// Popping the last state leaves depth 0 and loads the null of slot 0 into mState, which makes
// update return at once.
void CMenuMainUILayer::PopState() {
    if (mDepth > 0) mStack[mDepth--] = nullptr;
    mState = mStack[mDepth];
}

void CMenuMainUILayer::ReplaceState(State state) {
    if (mDepth == 0) return;
    mStack[mDepth] = state;
    mState = state;
}

void CMenuMainUILayer::ClearStates() {
    mStack.fill(nullptr);
    mDepth = 0;
    mState = nullptr;
}

void CMenuMainUILayer::StateInitialize() {
    PopState();
}

// Resetting the flag here means that, by the time of StateChangeScene, it is true only if this
// very switch went through a re-login. A missing status or scene manager skips the re-login and
// lets the switch go on.
void CMenuMainUILayer::StateLoginCheck() {
    mLoginFinished = false;
    const tUserStatus* status = tUserStatus::Instance();
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!status || !scenes || !status->IsNeedReLogin(static_cast<time_t>(eng::Clock::getTime()))) {
        PopState();
        return;
    }
    scenes->_PopRepeatStable(kMenuScene, eng::Node::create());
    auto* param = CNetworkSceneErrorToTitle::CParam::create(
        nullptr,
        eng::CallFunc::create(this, eng::CallFuncSelector(&CMenuMainUILayer::callbackLoginNetworkEnd)),
        nullptr,
        eng::CallFunc::create(this, eng::CallFuncSelector(&CMenuMainUILayer::callbackLoginNetworkCritical)));
    // The wait takes over this state's slot before the request scene is entered, so popping it
    // later uncovers StateChangeScene.
    ReplaceState(&CMenuMainUILayer::StateLoginWait);
    scenes->_State(kReLoginScene, param, true);
}

void CMenuMainUILayer::StateLoginWait() {
    if (mLoginFinished) PopState();
}

// The target is copied and cleared and the state popped before any scene call. StateEnd is then on
// top with the depth still at 1, so a press arriving from within those calls is dropped.
void CMenuMainUILayer::StateChangeScene() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    CMenuCommon* frame = GetMenuCommon();
    const std::string target = mTarget;
    mTarget.clear();
    PopState();
    if (!scenes || target.empty()) return;
    scenes->_PopRepeatStable(kMenuScene, eng::Node::create());
    scenes->_State(target.c_str(), nullptr, true);
    if (frame) {
        frame->SetUIEnableByCurrentScene();
        frame->SetBgTextureByCurrentScene();
    }
    // Home, or any tab reached through a re-login, gets the full refresh and then at most one
    // extra screen: the login bonus if there is one, otherwise the notices if they are still
    // unchecked. Other tabs only have the global menu refreshed.
    if (target == kHomeScene || mLoginFinished) {
        if (frame) {
            frame->RefreshStatus();
            frame->RefreshGlobalMenu(kAllTabs, true);
        }
        if (CGameTool::MenuData::IsIsExistLoginBonus()) {
            scenes->_State(kLoginBonusScene, nullptr, true);
        } else if (!CGameTool::MenuData::IsNoticeCheck()) {
            scenes->_State(kNoticeScene, nullptr, true);
        }
    } else if (frame) {
        frame->RefreshGlobalMenu(kAllTabs, false);
    }
    mLoginFinished = false;
    CUserData* user = TSingleton<CUserData>::mpInstance;
    if (user && user->mCard.mIsDeckChanged) {
        // Cleared before the update scene is entered, so one deck change leads to one update and
        // the next switch does not repeat it.
        user->mCard.mIsDeckChanged = false;
        scenes->_State(kUpdateDeckScene, nullptr, true);
    }
}

void CMenuMainUILayer::StateUniqueExec() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    const std::string target = mTarget;
    mTarget.clear();
    PopState();
    if (!scenes) return;
    if (target == kShipScene) {
        scenes->_State(kShipConditionScene, nullptr, true);
    } else if (target == kDuelScene) {
        scenes->_State(kDuelConditionScene, nullptr, true);
    }
}

// With the stack empty IsSwitching turns false, and the layer accepts presses again.
void CMenuMainUILayer::StateEnd() {
    unscheduleUpdate();
    ClearStates();
}
