/*
 * Asks whether to scout the chosen rival; nothing is spent here. init reads the game time once,
 * looks up the day's cost and the target, and fills the same kind of cost dialog the rival list's
 * renewal uses. A missing target or dialog makes init fail, while a missing cost only leaves the
 * question blank. OK hands the cost to the request scene through the shared duel record, unless
 * the target has gone stale in the meantime.
 */
#include "menu/duel/CMenuDuelScoutConfirm.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/CAppModalUI2.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tDuelRivalListData.h"
#include "data/tItemParam.h"
#include "engine/base/Log.h"
#include "menu/duel/CMenuDuelRivalListRefresh.h"
#include "ui/common/CUICommonDialog.h"

namespace {

constexpr const char* kLogTag = "CMenuDuelScoutConfirm";

// What the player holds of an item: the money for gold.
int64_t Held(const tItemParam& item) {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    if (!user) return 0;
    if (item.IsGoldItem()) return user->mStatus.mMoney;
    // A negative count is raised to 0, which keeps the shortfall from exceeding the cost itself.
    return std::max<int32_t>(user->mItem.ItemNum(item.Id()), 0);
}

}  // namespace

CMenuDuelScoutConfirm::~CMenuDuelScoutConfirm() {
    Terminate();
}

bool CMenuDuelScoutConfirm::init() {
    if (!eng::Node::init()) return false;
    // Fixed for the life of the dialog, so a press after the day has changed still goes with the
    // element and cost on display.
    mTime = static_cast<int32_t>(CGameTool::MenuData::GameTime());
    mCost = tItemUseParam::FindByDuelScout(CGameTool::Data::DayElemnt(mTime));
    const tItemParam* item = mCost ? tItemParam::Find(mCost->ItemId(0)) : nullptr;
    if (!item)
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no scouting cost for today's element or its item");
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    const tDuelRivalListOne* target = duel ? duel->FindTarget() : nullptr;
    if (!target) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no target \"%s\" (number %d)",
                       duel ? duel->mTargetId.c_str() : "", duel ? static_cast<int>(duel->mTargetTime) : 0);
        return false;
    }
    mDialog = CMenuDuelRivalListRefresh::CreateCostDialog(item);
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the dialog cannot be made");
        return false;
    }
    char text[512];
    std::snprintf(text, sizeof text, kTitleFormat, target->mFriend.mName.c_str(),
                  static_cast<int>(target->mFriend.mLevel));
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, text);
    if (item) {
        const int64_t need = mCost->Count(0);
        const int64_t held = Held(*item);
        const char* name = item->Name() ? item->Name() : "";
        // Holding exactly the cost is enough. With 3 held of 5 needed, the text reports 2 missing
        // and OK is both darkened and made deaf to touches.
        if (held < need) {
            std::snprintf(text, sizeof text, kShortFormat, name, static_cast<int>(need - held));
            mDialog->SetButtonBright(CAppModalUI2::kButton1, false);
            mDialog->SetButtonTouchEnable(CAppModalUI2::kButton1, false);
        } else if (item->IsGoldItem()) {
            // The name stays empty because the gold format carries its own unit: a cost of 500
            // reads 500ゴールド. The temporary strings live until the call ends, long enough for
            // snprintf to copy them.
            std::snprintf(text, sizeof text, kAskFormat, "",
                          CAppTool::Format(kGoldFormat, static_cast<int>(need)).c_str(),
                          CAppTool::Format(kGoldFormat, static_cast<int>(held)).c_str());
        } else {
            std::snprintf(text, sizeof text, kAskFormat, name,
                          CAppTool::Format(kCountFormat, static_cast<int>(need)).c_str(),
                          CAppTool::Format(kCountFormat, static_cast<int>(held)).c_str());
        }
        mDialog->SetLabelText(CAppModalUI2::kLabel1, text);
    } else {
        mDialog->SetLabelText(CAppModalUI2::kLabel1, "");
    }
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuDuelScoutConfirm::CallbackReleaseButton_OK));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton2, this,
                                eng::CallFuncOSelector(&CMenuDuelScoutConfirm::CallbackReleaseButton_Cancel));
    return true;
}

void CMenuDuelScoutConfirm::CallbackReleaseButton_OK(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    CSceneManager* scenes = CSceneManager::mpInstance;
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    if (!scenes || !duel) return;
    // Judged at the moment the dialog opened, not at the press.
    if (CMenuDuelRivalListRefresh::OpenWhenTargetOutdated(*scenes, *duel, mTime)) return;
    if (mCost) {
        // Written before the scene change so that the cost is in the record when the request scene
        // starts. A null id becomes an empty string, since a std::string cannot be assigned from
        // null.
        duel->mUseItemId = mCost->ItemId(0) ? mCost->ItemId(0) : "";
        duel->mUseItemNum = mCost->Count(0);
    }
    scenes->_State(kRequestScene, nullptr, false);
}

void CMenuDuelScoutConfirm::CallbackReleaseButton_Cancel(eng::Ref*) {
    CAppSound::PlaySE(kSoundCancel, false);
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CMenuDuelScoutConfirm::Terminate() {
    CUICommonDialog::Destroy(mDialog);
}
