/*
 * Runs the duel top screen and decides where its buttons lead. init builds a touch layer with the
 * panel on it, and update then checks once a second whether the reload button may light again.
 * callbackMenu receives button names from the panel, stops the updates and opens either a scene
 * that shows stored data or a request scene when that data is missing or outdated. ReInitialize
 * brings the screen back to life on return, and Terminate gives up the panel and layer.
 */
#include "menu/duel/CMenuDuelTop.h"

#include <string_view>

#include "app/CAppSound.h"
#include "app/CFade.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tCurveParam.h"
#include "data/tDuelRivalListData.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "menu/common/CMenuCommon.h"
#include "menu/etc/CMenuWebView.h"
#include "network/CNetworkManager.h"
#include "ui/duel/CUIDuelTop.h"

namespace {

constexpr const char* kLogTag = "CMenuDuelTop";

void Push(const char* key, eng::Ref* param = nullptr) {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(key, param, true);
}

}  // namespace

CMenuDuelTop::~CMenuDuelTop() {
    Terminate();
}

bool CMenuDuelTop::IsCardBoxOver() {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    // A box filled exactly to its limit still passes: 100 of 100 is fine, 101 of 100 is over.
    return user && user->mStatus.mCardMax < user->mStatus.mCardNum;
}

bool CMenuDuelTop::init() {
    if (!eng::Node::init()) return false;
    CGameTool::MenuData::LookedPvP();
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance)
        frame->RefreshGlobalMenu(kDuelTabMark, true);
    if (CUserData* user = TSingleton<CUserData>::mpInstance) {
        user->mQuestGame.mHelperId.clear();
        user->mQuestGame.mRivalId.clear();
    }
    mTime = CGameTool::MenuData::GameTime();
    if (const tConstParam* wait = tConstParam::Find(kReloadConstant)) {
        mReloadWait = wait->Value();
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no constant %s; the reload has no wait",
                       kReloadConstant);
    }
    mLayer = eng::ui::TouchGroup::create();
    if (!mLayer) return false;
    // This reference is held on top of the parent's, so the pointer stays valid until Terminate
    // releases it.
    mLayer->retain();
    addChild(mLayer);
    mPanel = CUIDuelTop::create(mLayer, this, static_cast<long>(mTime));
    if (mPanel) {
        mPanel->retain();
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the duel top panel cannot be built");
    }
    // The wait counts from the stored time of the last reload. With a wait of 60 and a reload at
    // 1000, the button is dark at 1059 and CheckReloadButton may light it from 1060 on.
    if (mPanel && mTime < static_cast<time_t>(mReloadWait) + CGameTool::MenuData::Time())
        mPanel->ButtonEnable(CUIDuelTop::kButtonCheck, false);
    scheduleUpdate();
    return true;
}

void CMenuDuelTop::Terminate() {
    // The panel was built on the layer, so it is shut down while the layer still exists. Clearing
    // both pointers makes a second call harmless.
    if (mPanel) {
        mPanel->Terminate();
        mPanel->release();
        mPanel = nullptr;
    }
    if (mLayer) {
        mLayer->removeFromParentAndCleanup(true);
        mLayer->release();
        mLayer = nullptr;
    }
}

void CMenuDuelTop::update(float dt) {
    if (!mPanel) return;
    mElapsed += dt;
    if (mElapsed >= 1.0f) {
        // Subtracting instead of zeroing keeps the remainder: a check at 1.02 seconds carries 0.02
        // into the next second, so the checks do not drift.
        mElapsed -= 1.0f;
        CheckReloadButton();
    }
}

void CMenuDuelTop::CheckReloadButton() {
    if (!mPanel) return;
    const time_t now = CGameTool::MenuData::GameTime();
    // This only ever lights the button, and only when it is dark, so the panel is not changed
    // again every second.
    if (now >= static_cast<time_t>(mReloadWait) + CGameTool::MenuData::Time() &&
        !mPanel->ButtonEnable(CUIDuelTop::kButtonCheck))
        mPanel->ButtonEnable(CUIDuelTop::kButtonCheck, true);
}

void CMenuDuelTop::ReInitialize(eng::Ref* param) {
    if (param) return;
    mTime = CGameTool::MenuData::GameTime();
    // callbackMenu stopped the updates on the way out; without this the reload button would stay
    // dark after returning.
    scheduleUpdate();
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) {
        frame->SetUIEnableByCurrentScene();
        frame->RefreshGlobalMenu(static_cast<unsigned>(-1), false);
        frame->RefreshGlobalMenu(kDuelTabMark, true);
    }
    if (CFadeST* fade = CFadeST::mpInstance; fade && fade->IsFadeOut())
        fade->Fade(CFade::kColorBlack, CFade::kFadeUncover, CFade::kDefaultTime, nullptr);
    CAppSound::PlayBgm(kBgm, true);
    if (mPanel) mPanel->RefreshAll(static_cast<long>(mTime));
}

void CMenuDuelTop::callbackMenu(const char* command) {
    unscheduleUpdate();
    if (!command) return;
    const std::string_view name = command;
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    const time_t now = CGameTool::MenuData::GameTime();
    if (name == CUIDuelTop::kButtonNames[CUIDuelTop::kButtonRival]) {
        if (IsCardBoxOver()) return Push(kExcessScene);
        const tUserStatus* status = tUserStatus::Instance();
        // The stored list is reused only if it has entries, has not timed out and still holds a
        // rival not yet attacked. Otherwise, or without a user status, a new one is requested.
        if (duel && !duel->mAttackList.empty() && status && !status->IsRivalListTimeOut(now) &&
            !duel->IsAllAttacked())
            return Push(kRivalListScene);
        if (duel) {
            // The scouting confirmation writes these same two fields, so they are cleared to keep
            // an earlier cost from remaining set for this request.
            duel->mUseItemId.clear();
            duel->mUseItemNum = 0;
            duel->mRefreshFlag = false;
            duel->mRefreshOtherFlag = false;
        }
        return Push(kRivalListRequest);
    }
    if (name == CUIDuelTop::kButtonNames[CUIDuelTop::kButtonReward]) return Push(kReachListScene);
    if (name == CUIDuelTop::kButtonNames[CUIDuelTop::kButtonCheck]) {
        if (mPanel) mPanel->ButtonEnable(CUIDuelTop::kButtonCheck, false);
        // Storing the present time restarts the wait that CheckReloadButton measures, so the
        // button just darkened stays dark until it has passed.
        CGameTool::MenuData::Time(static_cast<int32_t>(now));
        if (duel) duel->mRefreshOtherFlag = true;
        return Push(kReloadRequest);
    }
    if (name == CUIDuelTop::kButtonNames[CUIDuelTop::kButtonLog]) {
        if (IsCardBoxOver()) return Push(kExcessScene);
        // A new log is fetched only when the record asks for one; otherwise the stored log opens
        // directly.
        if (duel && duel->IsNeedNewDefList()) {
            CGameTool::MenuData::PvPDefenseTime(static_cast<uint32_t>(mTime));
            if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance)
                frame->RefreshGlobalMenu(kDuelTabMark, true);
            return Push(kDefenseListRequest);
        }
        return Push(kDefenseListScene);
    }
    if (name == CUIDuelTop::kButtonNames[CUIDuelTop::kButtonHelp]) {
        const std::string url = CNetworkManager::GetURL(CNetworkManager::kUrlHelpPvp);
        return Push(kWebViewScene, CMenuWebView::CParam::create(url, false));
    }
    if (name == CUIDuelTop::kButtonNames[CUIDuelTop::kButtonMedal]) {
        if (IsCardBoxOver()) return Push(kExcessScene);
        return Push(kMedalTradeScene);
    }
}
