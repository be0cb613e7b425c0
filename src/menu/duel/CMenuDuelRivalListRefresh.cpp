/*
 * Asks about or announces a renewal of the rival list, in one of three modes: paid with an item,
 * forced because the list has expired, or closed because a defence target is too old. Initialize
 * picks the dialog for the mode, and each dialog's buttons lead to their own callback. For the two
 * renewals the callback writes the order into the shared duel record before the request scene
 * opens. Scene changes can destroy this node, so they come last or are followed only by work on
 * local and shared data.
 */
#include "menu/duel/CMenuDuelRivalListRefresh.h"

#include <cstdio>
#include <string>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tDuelRivalListData.h"
#include "data/tItemParam.h"
#include "engine/base/Log.h"
#include "menu/duel/CMenuDuelRivalList.h"
#include "ui/CDialogTexts.h"
#include "ui/common/CUICommonDialog.h"

namespace {

constexpr const char* kLogTag = "CMenuDuelRivalListRefresh";
constexpr const char* kCancel = "キャンセル";

std::string Count(int n) {
    // The longest int takes 11 characters and the counter word 3 bytes in UTF-8, so 32 bytes are
    // enough.
    char text[32];
    std::snprintf(text, sizeof text, "%d個", n);
    return text;
}

// What the player holds of an item: the money for gold.
int64_t Held(const tItemParam* item) {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    if (!user || !item) return 0;
    // Gold is kept as money in the user status, so it is not looked up in the item stock.
    if (item->IsGoldItem()) return user->mStatus.mMoney;
    return user->mItem.ItemNum(item->Id());
}

CAppModalUI2* MakeDialog(int type) {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (!dialogs) return nullptr;
    CAppModalUI2* dialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(type),
                                                  CAppModalUI2::kZorderNormal, true, nullptr);
    if (dialog) dialogs->show(dialog, true, true);
    return dialog;
}

}  // namespace

// Returns true when it has opened a notice, so the caller must not go on with the target. A
// nonzero mTargetTime marks a target from the defence log, which is judged by its own age alone;
// the expiry of the rival list matters only for the others.
bool CMenuDuelRivalListRefresh::OpenWhenTargetOutdated(CSceneManager& scenes, const tDuelRivalListData& duel,
                                                       time_t now) {
    if (duel.mTargetTime != 0) {
        // The last second still counts as valid. Widening to 64 bits keeps a large 32-bit time
        // from overflowing in the sum.
        if (static_cast<int64_t>(duel.mTargetTime) + kDefenseTargetSeconds >= static_cast<int64_t>(now)) {
            return false;
        }
        scenes._State(kScene, CInitializeData::create(kModeDefenseTimeOut), false);
        return true;
    }
    const tUserStatus* status = tUserStatus::Instance();
    if (!status || !status->IsRivalListTimeOut(now)) return false;
    scenes._State(kScene, CInitializeData::create(kModeForce), true);
    return true;
}

// Makes the cost dialog with its icon and its OK and cancel labels; title, text and button
// handlers are left to the caller. The close button is disabled, which leaves those two as the
// ways out. A null item only means no icon.
CAppModalUI2* CMenuDuelRivalListRefresh::CreateCostDialog(const tItemParam* item) {
    CAppModalUI2* dialog = MakeDialog(kItemDialogType);
    if (!dialog) return nullptr;
    if (item) {
        std::string icon;
        item->IconTexName(&icon);
        dialog->SetIconTextrue(icon.c_str());
    }
    dialog->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    dialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_OK);
    dialog->SetButtonText(CAppModalUI2::kButton2, kCancel);
    return dialog;
}

CMenuDuelRivalListRefresh* CMenuDuelRivalListRefresh::create(const CInitializeData* data) {
    if (!data) return nullptr;
    return eng::MakeInitialized<CMenuDuelRivalListRefresh>(
        [data](CMenuDuelRivalListRefresh* screen) { return screen->Initialize(data); });
}

CMenuDuelRivalListRefresh::~CMenuDuelRivalListRefresh() {
    Terminate();
}

bool CMenuDuelRivalListRefresh::Initialize(const CInitializeData* data) {
    if (!eng::Node::init() || !data) return false;
    mMode = data->mMode;
    if (mMode == kModeForce) return ForceRefreshData();
    if (mMode == kModeDefenseTimeOut) return TimeOutDefenseData();
    return SetItemUseData();
}

bool CMenuDuelRivalListRefresh::SetItemUseData() {
    mCost = tItemUseParam::Find(kRenewalCost);
    const tItemParam* item = mCost ? tItemParam::Find(mCost->ItemId(0)) : nullptr;
    if (!item) eng::LogTagged(eng::LogLevel::Error, kLogTag, "no renewal cost %s or its item", kRenewalCost);
    mDialog = CreateCostDialog(item);
    if (!mDialog) return false;
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, kTitle);
    const int64_t need = mCost ? mCost->Count(0) : 0;
    const int64_t held = Held(item);
    const char* name = item && item->Name() ? item->Name() : "";
    char text[512];
    // Holding just enough is enough. With a need of 3 and 3 held the question is asked; with 1
    // held the text names the 2 that are lacking and OK goes dark and dead.
    if (held >= need) {
        // The strings made by Count live until the end of this statement, long enough for snprintf
        // to copy them. A long item name is cut at the buffer's size.
        std::snprintf(text, sizeof text, kAskFormat, name, Count(static_cast<int>(need)).c_str(),
                      Count(static_cast<int>(held)).c_str());
    } else {
        std::snprintf(text, sizeof text, kShortFormat, name, static_cast<int>(need - held));
        mDialog->SetButtonBright(CAppModalUI2::kButton1, false);
        mDialog->SetButtonTouchEnable(CAppModalUI2::kButton1, false);
    }
    mDialog->SetLabelText(CAppModalUI2::kLabel1, text);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuDuelRivalListRefresh::CallbackReleaseButton_OK));
    mDialog->SetReleaseDelegate(
        CAppModalUI2::kButton2, this,
        eng::CallFuncOSelector(&CMenuDuelRivalListRefresh::CallbackReleaseButton_Cancel));
    return true;
}

// The one-button notice shared by the two modes that leave no choice; they differ only in text and
// handler.
bool CMenuDuelRivalListRefresh::MakeNotice(const char* text,
                                           void (CMenuDuelRivalListRefresh::*handler)(eng::Ref*)) {
    mDialog = MakeDialog(kNotifyDialogType);
    if (!mDialog) return false;
    mDialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_OK);
    mDialog->SetLabelText(CAppModalUI2::kLabel1, text);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this, eng::CallFuncOSelector(handler));
    return true;
}

bool CMenuDuelRivalListRefresh::ForceRefreshData() {
    return MakeNotice(kForceText, &CMenuDuelRivalListRefresh::CallbackReleaseButton_ForceRefresh);
}

bool CMenuDuelRivalListRefresh::TimeOutDefenseData() {
    return MakeNotice(kDefenseText, &CMenuDuelRivalListRefresh::CallbackReleaseButton_TimeOutDefense);
}

void CMenuDuelRivalListRefresh::CallbackReleaseButton_OK(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    // The order has to be in the duel record before the scene changes, because mCost goes away
    // with this node.
    if (tDuelRivalListData* duel = tDuelRivalListData::Instance(); duel && mCost) {
        duel->mUseItemId = mCost->ItemId(0) ? mCost->ItemId(0) : "";
        duel->mUseItemNum = mCost->Count(0);
        duel->mRefreshFlag = true;
        duel->mRefreshOtherFlag = false;
    }
    // Starts the wait that CMenuDuelRivalList adds to this time to keep its renewal button dark.
    // The forced renewal leaves it alone, so only a paid one darkens the button.
    CGameTool::MenuData::TimeByDuelReset(static_cast<int32_t>(CGameTool::MenuData::GameTime()));
    // The replacement destroys this node.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kRequestScene, nullptr, false);
}

void CMenuDuelRivalListRefresh::CallbackReleaseButton_Cancel(eng::Ref*) {
    CAppSound::PlaySE(kSoundCancel, false);
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CMenuDuelRivalListRefresh::CallbackReleaseButton_ForceRefresh(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    // Kept in a local because it is used again after the pop.
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    // The pop destroys this node: nothing of it is touched afterwards.
    scenes->_PopRepeatStable(kRivalListScene, CMenuDuelRivalList::CToBattleParam::create());
    if (tDuelRivalListData* duel = tDuelRivalListData::Instance()) {
        // Clears what an earlier paid renewal may have left in the record, so that this one names
        // no item and no count.
        duel->mUseItemId.clear();
        duel->mUseItemNum = 0;
        duel->mRefreshFlag = false;
        duel->mRefreshOtherFlag = false;
    }
    scenes->_State(kRequestScene, nullptr, true);
}

// An outdated defence target needs no request: the way leads back to the defence list, where
// another can be chosen.
void CMenuDuelRivalListRefresh::CallbackReleaseButton_TimeOutDefense(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    if (CSceneManager* scenes = CSceneManager::mpInstance)
        scenes->_PopRepeatStable(kDefenseListScene, nullptr);
}

void CMenuDuelRivalListRefresh::Terminate() {
    CUICommonDialog::Destroy(mDialog);
}
